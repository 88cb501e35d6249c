/*
 * Holds the GLSL text of three vertex and fragment pairs: meshes, flat triangles and sphere quads.
 * None of the strings carries a version line, so the code that compiles them has to put that, and
 * the mesh variant defines, in front. The outputs of each vertex shader pair by name with the
 * inputs of its fragment shader, and the attribute locations must agree with the vertex arrays set
 * up for drawing.
 */
#include "engine/drivers/GLShaders.h"

// Written to compile both as GLSL 3.30 core and GLSL ES 3.00: explicit attribute locations, no
// layout qualifiers on uniforms, float literals with a decimal point. The mesh fragment shader is built
// in variants (LIT, BUMP for a normal map, TEXTURED for a main texture): a software rasteriser runs both
// sides of a branch, so a material pays only for what it uses.
namespace engine::GLShaders
{
// The world position is worked out once, for the projection and for the fragment shader, whose
// normal mapping needs its derivatives. Normals have their own matrix because an unevenly scaled
// model matrix would tilt them; their length is restored per fragment.
const char* const kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMatrix;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUV;
out vec4 vColor;
void main()
{
    vec4 w = uModel * vec4(aPosition, 1.0);
    vWorld = w.xyz;
    vNormal = uNormalMatrix * aNormal;
    vUV = aUV;
    vColor = aColor;
    gl_Position = uViewProj * w;
}
)";

// The light's cosine is remapped from -1..1 to 0..1 and then picks between _SColor and _HColor.
// With threshold 0.5 and smoothness 0.1 the blend runs from 0.45 to 0.55, so a surface edge-on to
// the light gets an even mix. The 0.001 minimum keeps the two smoothstep edges apart, as equal
// edges are undefined. Back faces flip their normal before the normal map bends it. BumpedNormal
// falls back to the plain normal where the texture coordinates do not vary. BUMP has no effect
// without LIT.
const char* const kMeshFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUV;
in vec4 vColor;
uniform sampler2D _MainTex;
uniform sampler2D _BumpMap;
uniform vec4 _MainTex_ST;
uniform vec4 _BumpMap_ST;
uniform vec4 _Color;
uniform vec4 _SColor;
uniform vec4 _HColor;
uniform float _RampThreshold;
uniform float _RampSmooth;
uniform float _TextureScale;
uniform float _ZScale;
uniform vec3 uLightDir;   // the way the light travels
uniform vec3 uLightColor; // colour times intensity
uniform vec3 uAmbient;
out vec4 fragColor;

#ifdef BUMP
vec3 BumpedNormal(vec3 n)
{
    vec3 t = texture(_BumpMap, vUV * _BumpMap_ST.xy + _BumpMap_ST.zw).xyz * 2.0 - 1.0;
    t.z *= max(_ZScale, 0.05);
    t = normalize(t);
    // Tangent frame from screen-space derivatives: no tangents needed in the mesh.
    vec3 dp1 = dFdx(vWorld);
    vec3 dp2 = dFdy(vWorld);
    vec2 duv1 = dFdx(vUV);
    vec2 duv2 = dFdy(vUV);
    vec3 dp2perp = cross(dp2, n);
    vec3 dp1perp = cross(n, dp1);
    vec3 T = dp2perp * duv1.x + dp1perp * duv2.x;
    vec3 B = dp2perp * duv1.y + dp1perp * duv2.y;
    float m = max(dot(T, T), dot(B, B));
    if (m < 1e-20) return n;
    float inv = inversesqrt(m);
    return normalize(mat3(T * inv, B * inv, n) * t);
}
#endif

void main()
{
#ifdef TEXTURED
    vec2 uv = (vUV - 0.5) * _TextureScale + 0.5;
    vec4 albedo = texture(_MainTex, uv * _MainTex_ST.xy + _MainTex_ST.zw) * _Color * vColor;
#else
    vec4 albedo = _Color * vColor; // what the plain white texture would give
#endif
#ifndef LIT
    fragColor = albedo;
#else
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
#ifdef BUMP
    n = BumpedNormal(n);
#endif
    float ndl = dot(n, -uLightDir) * 0.5 + 0.5;
    float half_ = max(_RampSmooth, 0.001) * 0.5;
    float ramp = smoothstep(_RampThreshold - half_, _RampThreshold + half_, ndl);
    vec3 tone = mix(_SColor.rgb, _HColor.rgb, ramp);
    fragColor = vec4(albedo.rgb * (tone * uLightColor + uAmbient), albedo.a);
#endif
}
)";

const char* const kFlatVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
uniform mat4 uMatrix;
out vec2 vUV;
out vec4 vColor;
void main()
{
    vUV = aUV;
    vColor = aColor;
    gl_Position = uMatrix * vec4(aPosition, 1.0);
}
)";

// Nearly clear fragments are discarded so that they write no depth either. Alpha 1/255 (about
// 0.0039) passes, but halved by the tint it is about 0.00196 and is dropped.
const char* const kFlatFragment = R"(
in vec2 vUV;
in vec4 vColor;
uniform sampler2D uTexture;
uniform vec4 uST;
uniform vec4 uTint;
out vec4 fragColor;
void main()
{
    fragColor = texture(uTexture, vUV * uST.xy + uST.zw) * vColor * uTint;
    if (fragColor.a <= 0.002) discard;
}
)";

const char* const kSphereVertex = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec3 aCenter;
layout(location = 2) in float aRadius;
layout(location = 3) in vec4 aColor;
uniform mat4 uView;
uniform mat4 uProj;
out vec2 vCorner;
out vec3 vCenter;
out float vRadius;
out vec4 vColor;
void main()
{
    vec3 c = (uView * vec4(aCenter, 1.0)).xyz;
    vCorner = aCorner;
    vCenter = c;
    vRadius = aRadius;
    vColor = aColor;
    // A little larger than the sphere so perspective never clips its outline.
    gl_Position = uProj * vec4(c + vec3(aCorner * aRadius * 1.15, 0.0), 1.0);
}
)";

// Scaling the corner by 1.15 gives q in sphere radii, so a length above 1 misses the sphere. For q
// = (0.6, 0) the normal is (0.6, 0, -0.8). The depth comes from that surface point, not the flat
// quad, so spheres cut into each other and the scene correctly. Normals are in view space, so the
// light direction must be too.
const char* const kSphereFragment = R"(
in vec2 vCorner;
in vec3 vCenter;
in float vRadius;
in vec4 vColor;
uniform mat4 uProj;
uniform vec3 uLightDirView;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
out vec4 fragColor;
void main()
{
    vec2 q = vCorner * 1.15;
    float r2 = dot(q, q);
    if (r2 > 1.0) discard;
    // The camera looks along +z, so the visible half faces -z.
    vec3 n = vec3(q, -sqrt(1.0 - r2));
    vec3 p = vCenter + n * vRadius;
    vec4 clip = uProj * vec4(p, 1.0);
    gl_FragDepth = clamp(clip.z / clip.w * 0.5 + 0.5, 0.0, 1.0);
    float ndl = dot(n, -uLightDirView) * 0.5 + 0.5;
    float ramp = smoothstep(0.42, 0.58, ndl);
    vec3 h = normalize(-uLightDirView + vec3(0.0, 0.0, -1.0));
    float spec = pow(max(dot(n, h), 0.0), 40.0) * 0.35;
    vec3 tone = mix(vec3(0.72, 0.72, 0.8), vec3(1.0), ramp);
    fragColor = vec4(vColor.rgb * (tone * uLightColor + uAmbient) + vec3(spec), vColor.a);
}
)";
} // namespace engine::GLShaders
