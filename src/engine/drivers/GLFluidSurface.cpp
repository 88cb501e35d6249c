/*
 * Draws a camera's liquid particles in three steps: splats into a reduced target that stores
 * distance and colour, a two-pass blur of both, and one shaded quad in the camera's own
 * framebuffer. Each stage samples the textures of the one before, so their order is fixed. A
 * stored distance of 0 means no liquid, a convention the clear, the blur and the shading share.
 * Init must succeed before Draw, and Draw changes GL state directly, so a caller that caches state
 * has to forget it afterwards. A target that cannot be built is remembered in broken_ and ends the
 * attempts.
 */
#include "engine/drivers/GLFluidSurface.h"

#include "engine/core/GameObject.h"
#include "engine/fluid/FluidDrawData.h"
#include "engine/platform/LaunchOptions.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleRenderer.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/RenderSettings.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <epoxy/gl.h>

namespace engine
{
namespace
{
// Registration runs during static initialisation, before any drawing. The handler returns a
// message for a wrong word and leaves the setting untouched; "spheres" stores false, which makes
// the backend's DrawPass skip this class and draw plain spheres.
[[maybe_unused]] const bool fluidOption = LaunchOptions::RegisterExtra(
    {"--fluid", 1, "surface|spheres  how the window draws poured liquids (default surface)",
     [](const std::vector<std::string>& args) -> std::optional<std::string>
     {
         if (args[0] != "surface" && args[0] != "spheres") return "--fluid needs surface or spheres";
         RenderSettings::fluidSurface = args[0] == "surface";
         return std::nullopt;
     }});

// Written for GLSL 3.30 core and GLSL ES 3.00 alike, like the backend's other programs.
const char* const kSplatVertex = R"(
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
    gl_Position = uProj * vec4(c + vec3(aCorner * aRadius * 1.15, 0.0), 1.0);
}
)";

// The front of each particle's sphere: its distance from the camera and a full coverage.
const char* const kSplatFragment = R"(
in vec2 vCorner;
in vec3 vCenter;
in float vRadius;
in vec4 vColor;
uniform mat4 uProj;
layout(location = 0) out vec4 outDepth;
layout(location = 1) out vec4 outColor;
void main()
{
    vec2 q = vCorner * 1.15;
    float r2 = dot(q, q);
    if (r2 > 1.0) discard;
    vec3 p = vCenter + vec3(q * vRadius, -sqrt(1.0 - r2) * vRadius);
    vec4 clip = uProj * vec4(p, 1.0);
    gl_FragDepth = clamp(clip.z / clip.w * 0.5 + 0.5, 0.0, 1.0);
    outDepth = vec4(p.z, 1.0, 0.0, 0.0);
    outColor = vColor;
}
)";

// Shared by the blur and the shading. Corners from -1 to 1 become vUV from 0 to 1 across whatever
// viewport is set; the fragment shaders multiply by uUVScale because the picture fills just a part
// of the texture.
const char* const kScreenVertex = R"(
layout(location = 0) in vec2 aPosition;
out vec2 vUV;
void main()
{
    vUV = aPosition * 0.5 + 0.5;
    gl_Position = vec4(aPosition, 0.0, 1.0);
}
)";

// One axis of the smoothing. Depth is averaged over covered neighbours only, weighted by closeness on
// screen and (when this pixel is covered) by closeness in depth, so that separate layers stay apart;
// the coverage itself is blurred plainly, which rounds the outline of the splats into one edge.
const char* const kBlurFragment = R"(
in vec2 vUV;
uniform sampler2D uDepth;
uniform sampler2D uColor;
uniform vec2 uUVScale;
uniform vec2 uStep;
uniform float uSigma;
uniform float uFalloff;
layout(location = 0) out vec4 outDepth;
layout(location = 1) out vec4 outColor;
const int R = 8; // FluidSurfacePlan::taps
void main()
{
    vec2 at = vUV * uUVScale;
    float d0 = texture(uDepth, at).r;
    float cov = 0.0, gsum = 0.0, wsum = 0.0, dsum = 0.0;
    vec4 csum = vec4(0.0);
    float csumW = 0.0;
    for (int i = -R; i <= R; ++i)
    {
        vec2 uv = at + uStep * float(i);
        vec2 s = texture(uDepth, uv).rg;
        float g = exp(-float(i * i) / (2.0 * uSigma * uSigma));
        gsum += g;
        cov += g * s.g;
        if (s.r > 0.0)
        {
            float w = g;
            if (d0 > 0.0)
            {
                float dd = (s.r - d0) / uFalloff;
                w *= exp(-dd * dd);
            }
            wsum += w;
            dsum += w * s.r;
            // Colours blend over half the width, so that tastes meet in a soft seam, not a smear.
            float g3 = g * g * g;
            csum += w * g3 * texture(uColor, uv);
            csumW += w * g3;
        }
    }
    outDepth = vec4(wsum > 0.0 ? dsum / wsum : 0.0, cov / gsum, 0.0, 0.0);
    outColor = csumW > 0.0 ? csum / csumW : vec4(0.0);
}
)";

// The surface: normals from the smoothed depth, the toon ramp of the meshes, a hard highlight and a
// light rim, written with its depth so that the mould's walls and later see-through things sort with it.
const char* const kShadeFragment = R"(
in vec2 vUV;
uniform sampler2D uDepth;
uniform sampler2D uColor;
uniform vec2 uUVScale;
uniform vec2 uTexel;
uniform mat4 uProj;
uniform vec3 uLightDirView;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform float uEdge;
out vec4 fragColor;

// The view-space point on the surface at a place of the camera's picture (0..1).
vec3 ViewPos(vec2 uv, float z)
{
    vec2 ndc = uv * 2.0 - 1.0;
    float w = uProj[2][3] * z + uProj[3][3];
    float x = (ndc.x * w - uProj[2][0] * z - uProj[3][0]) / uProj[0][0];
    float y = (ndc.y * w - uProj[2][1] * z - uProj[3][1]) / uProj[1][1];
    return vec3(x, y, z);
}

// Central difference where both neighbours lie on this layer; one-sided at an edge or a step.
vec3 Slope(vec3 p, vec2 uv, vec2 d)
{
    vec2 duv = d / uUVScale;
    float za = texture(uDepth, (uv + duv) * uUVScale).r;
    float zb = texture(uDepth, (uv - duv) * uUVScale).r;
    bool a = za > 0.0 && abs(za - p.z) < uEdge;
    bool b = zb > 0.0 && abs(zb - p.z) < uEdge;
    if (a && b) return (ViewPos(uv + duv, za) - ViewPos(uv - duv, zb)) * 0.5;
    if (a) return ViewPos(uv + duv, za) - p;
    if (b) return p - ViewPos(uv - duv, zb);
    return vec3(0.0);
}

void main()
{
    vec2 at = vUV * uUVScale;
    vec2 c = texture(uDepth, at).rg;
    if (c.g < 0.42 || c.r <= 0.0) discard;
    vec3 p = ViewPos(vUV, c.r);
    vec3 dx = Slope(p, vUV, vec2(uTexel.x, 0.0));
    vec3 dy = Slope(p, vUV, vec2(0.0, uTexel.y));
    vec3 n = cross(dy, dx);
    n = dot(n, n) > 1e-14 ? normalize(n) : vec3(0.0, 0.0, -1.0);
    if (n.z > 0.0) n = -n;
    // A gentler relief: the splats' last bumps shade as soft swells, not as pebbles.
    n = normalize(vec3(n.xy * 0.6, n.z));
    vec4 albedo = texture(uColor, at);
    vec3 v = normalize(-p);
    float ndl = dot(n, -uLightDirView) * 0.5 + 0.5;
    float ramp = smoothstep(0.35, 0.65, ndl);
    vec3 tone = mix(vec3(0.76, 0.76, 0.84), vec3(1.0), ramp);
    vec3 h = normalize(v - uLightDirView);
    float spec = smoothstep(0.55, 1.0, pow(max(dot(n, h), 0.0), 16.0)) * 0.3;
    float rim = pow(1.0 - max(dot(n, v), 0.0), 3.0) * 0.22;
    vec3 rgb = albedo.rgb * (tone * uLightColor + uAmbient) + vec3(spec + rim);
    fragColor = vec4(rgb, albedo.a * smoothstep(0.42, 0.5, c.g));
    vec4 clip = uProj * vec4(p, 1.0);
    gl_FragDepth = clamp(clip.z / clip.w * 0.5 + 0.5, 0.0, 1.0);
}
)";

// Creates the texture if id is 0 and otherwise gives the same id new storage; the contents stay
// undefined until something is drawn. No mipmaps are made, so filter must be a plain nearest or
// linear one, or the texture would be incomplete. Clamping keeps blur taps past the border from
// reading the opposite side.
void MakeTexture(unsigned& id, GLint format, GLenum layout, GLenum type, int w, int h, GLint filter)
{
    if (!id) glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glTexImage2D(GL_TEXTURE_2D, 0, format, w, h, 0, layout, type, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

void BindTexture(int unit, unsigned id)
{
    glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
    glBindTexture(GL_TEXTURE_2D, id);
}
} // namespace

// Deletes what Init and EnsureTargets made, which needs the context to be current. After Abandon
// the names are zero and these deletes are skipped.
GLFluidSurface::~GLFluidSurface()
{
    FreeTargets();
    if (splatVao_) glDeleteVertexArrays(1, &splatVao_);
    if (screenVao_) glDeleteVertexArrays(1, &screenVao_);
    unsigned buffers[3] = {quadBuffer_, instanceBuffer_, screenBuffer_};
    for (unsigned b : buffers)
        if (b) glDeleteBuffers(1, &b);
}

// Builds the three programs, then two vertex arrays: one pairs a quad with per-particle data, the
// other holds a quad for full-screen passes. The targets are left to EnsureTargets, as their size
// is unknown until the first Draw.
bool GLFluidSurface::Init(bool es, std::string& error)
{
    if (!splat_.Build("fluid splat", kSplatVertex, kSplatFragment, es, error)) return false;
    if (!blur_.Build("fluid blur", kScreenVertex, kBlurFragment, es, error)) return false;
    if (!shade_.Build("fluid surface", kScreenVertex, kShadeFragment, es, error)) return false;

    const float corners[8] = {-1, -1, 1, -1, 1, 1, -1, 1};
    glGenVertexArrays(1, &splatVao_);
    glGenBuffers(1, &quadBuffer_);
    glGenBuffers(1, &instanceBuffer_);
    glBindVertexArray(splatVao_);
    glBindBuffer(GL_ARRAY_BUFFER, quadBuffer_);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 8, nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    glEnableVertexAttribArray(1);
    // Locations 1 to 3 match the layout qualifiers in kSplatVertex. A divisor of 1 advances them
    // once per particle, while location 0 steps through the four corners. Each pointer call
    // records the buffer bound at that moment, so the instance buffer has to be bound before
    // these.
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Splat),
                          reinterpret_cast<void*>(offsetof(Splat, center)));
    glVertexAttribDivisor(1, 1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, sizeof(Splat),
                          reinterpret_cast<void*>(offsetof(Splat, radius)));
    glVertexAttribDivisor(2, 1);
    glEnableVertexAttribArray(3);
    // Normalised bytes: 255 arrives in the shader as 1.0.
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Splat),
                          reinterpret_cast<void*>(offsetof(Splat, color)));
    glVertexAttribDivisor(3, 1);

    glGenVertexArrays(1, &screenVao_);
    glGenBuffers(1, &screenBuffer_);
    glBindVertexArray(screenVao_);
    glBindBuffer(GL_ARRAY_BUFFER, screenBuffer_);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 8, nullptr);
    glBindVertexArray(0);
    return glGetError() == GL_NO_ERROR;
}

// Zeroing the names matters because the destructor would otherwise pass them to GL without a
// context.
void GLFluidSurface::Abandon()
{
    for (Stage& s : stages_)
        s = Stage{};
    splatDepth_ = splatVao_ = quadBuffer_ = instanceBuffer_ = screenVao_ = screenBuffer_ = 0;
    width_ = height_ = 0;
}

// Also resets the stored size, so EnsureTargets cannot mistake freed targets for ones that fit.
void GLFluidSurface::FreeTargets()
{
    for (Stage& s : stages_)
    {
        if (s.fbo) glDeleteFramebuffers(1, &s.fbo);
        if (s.depth) glDeleteTextures(1, &s.depth);
        if (s.color) glDeleteTextures(1, &s.color);
        s = Stage{};
    }
    if (splatDepth_) glDeleteRenderbuffers(1, &splatDepth_);
    splatDepth_ = 0;
    width_ = height_ = 0;
}

// Keeps the three stages while the size stays the same and rebuilds them together when it changes.
// On failure the half-built set is freed and false returned, with the size left at 0.
bool GLFluidSurface::EnsureTargets(int w, int h)
{
    if (w == width_ && h == height_ && stages_[0].fbo) return true;
    FreeTargets();
    if (!splatDepth_) glGenRenderbuffers(1, &splatDepth_);
    glBindRenderbuffer(GL_RENDERBUFFER, splatDepth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    const GLenum buffers[2] = {GL_COLOR_ATTACHMENT0, GL_COLOR_ATTACHMENT1};
    for (int i = 0; i < 3; ++i)
    {
        Stage& s = stages_[i];
        // The splat and the blur read exact texels; the surface is drawn at full size from bilinear reads.
        GLint filter = i == 2 ? GL_LINEAR : GL_NEAREST;
        // Red holds the distance from the camera, green the coverage. The distance needs float
        // precision because the shading takes its normals from small differences between
        // neighbouring texels.
        MakeTexture(s.depth, GL_RG32F, GL_RG, GL_FLOAT, w, h, filter);
        MakeTexture(s.color, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, w, h, filter);
        glGenFramebuffers(1, &s.fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, s.fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, s.depth, 0);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT1, GL_TEXTURE_2D, s.color, 0);
        // The splats alone need a depth buffer, to keep the nearest front per pixel; the blur
        // passes draw one quad with the depth test off.
        if (i == 0)
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, splatDepth_);
        // The list of draw buffers belongs to the bound framebuffer, so it is set for each stage;
        // without it the colour attachment would receive nothing.
        glDrawBuffers(2, buffers);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        {
            FreeTargets();
            return false;
        }
    }
    width_ = w;
    height_ = h;
    return true;
}

// The upper bounds are exclusive: x0 = 10 and x1 = 74 give a width of 64.
void GLFluidSurface::Scissor(const FluidSurfacePlan::Rect& r) const
{
    glScissor(r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0);
}

// Gathers the particles of the pass, plans the screen area and runs the three stages. Unavailable
// tells the caller to draw spheres instead, whereas NothingVisible means that nothing needs
// drawing at all, so the two must not be mixed up. The scratch vectors are members to reuse their
// memory between frames.
GLFluidSurface::Result GLFluidSurface::Draw(const CameraPass& pass, const Matrix4x4& view,
                                            const Matrix4x4& proj, const Light* sun, Color ambient,
                                            const Target& into, Counts& counts)
{
    if (broken_) return Result::Unavailable;
    splats_.clear();
    centers_.clear();
    radii_.clear();
    FluidDrawData data;
    for (ParticleRenderer* p : pass.particles)
    {
        p->GetDrawData(data);
        // With splatScale at 0.6 a particle radius of 0.5 is splatted as 0.3. The same reduced
        // radius goes into the plan.
        float radius = data.radius * splatScale;
        for (size_t i = 0; i < data.positions.size(); ++i)
        {
            Color32 c = Color32::From(data.colors[i]);
            const Vector3& q = data.positions[i];
            splats_.push_back({{q.x, q.y, q.z}, radius, {c.r, c.g, c.b, c.a}});
            centers_.push_back(q);
            radii_.push_back(radius);
        }
    }
    if (splats_.empty()) return Result::NothingVisible;
    FluidSurfacePlan plan = FluidSurfacePlan::Make(centers_, radii_, view, proj, into.w, into.h);
    if (!plan.visible) return Result::NothingVisible;
    // The targets are kept at the largest size (half the camera's) and drawn in their lower-left part.
    if (!EnsureTargets((into.w + 1) / 2, (into.h + 1) / 2))
    {
        broken_ = true;
        return Result::Unavailable;
    }
    int lw = plan.width, lh = plan.height;
    const FluidSurfacePlan::Rect& wide = plan.wide;
    const FluidSurfacePlan::Rect& near = plan.near;
    // The drawn share of the texture: a plan 320 wide in a target 640 wide gives 0.5, so vUV = 1
    // samples at 0.5, the right end of the picture.
    float uvx = static_cast<float>(lw) / static_cast<float>(width_);
    float uvy = static_cast<float>(lh) / static_cast<float>(height_);

    glEnable(GL_SCISSOR_TEST);
    glViewport(0, 0, lw, lh);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);

    // 1. Splats: the nearest particle front per pixel.
    glBindFramebuffer(GL_FRAMEBUFFER, stages_[0].fbo);
    Scissor(wide);
    glDepthMask(GL_TRUE);
    // Zero marks a texel as empty for the later shaders. The clear obeys the scissor, so just the
    // wide rectangle is reset, and the depth mask has to be on for the depth part to take effect.
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    splat_.Use();
    glUniformMatrix4fv(splat_.Uniform("uView"), 1, GL_FALSE, view.m);
    glUniformMatrix4fv(splat_.Uniform("uProj"), 1, GL_FALSE, proj.m);
    glBindVertexArray(splatVao_);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(splats_.size() * sizeof(Splat)), splats_.data(),
                 GL_STREAM_DRAW);
    // The vertex shader enlarges each quad by 1.15 and the fragment shader discards what lies
    // outside the unit circle. It writes the depth of the sphere's front, not of the flat quad, so
    // overlapping particles meet along their curved surfaces.
    glDrawArraysInstanced(GL_TRIANGLE_FAN, 0, 4, static_cast<GLsizei>(splats_.size()));
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);

    // 2. Smoothing, across then down.
    blur_.Use();
    glUniform1i(blur_.Uniform("uDepth"), 0);
    glUniform1i(blur_.Uniform("uColor"), 1);
    glUniform2f(blur_.Uniform("uUVScale"), uvx, uvy);
    // The shader counts in taps, so the width is divided by the tap spacing: a sigma of 6 with a
    // step of 1.5 becomes 4 taps.
    glUniform1f(blur_.Uniform("uSigma"), plan.sigma / plan.step);
    // The blur divides by this value, so it is kept above zero. A neighbour one falloff away in
    // depth keeps exp(-1), about 0.37 of its weight; at two falloffs about 0.02 is left.
    glUniform1f(blur_.Uniform("uFalloff"), std::max(plan.depthFalloff, 1e-4f));
    glBindVertexArray(screenVao_);
    for (int axis = 0; axis < 2; ++axis)
    {
        // Stage 0 is read into stage 1, then stage 1 into stage 2, so no texture is sampled while
        // being drawn into. The second pass writes near but reads rows above and below it, which
        // the first pass has to fill by covering wide.
        const Stage& from = stages_[axis];
        glBindFramebuffer(GL_FRAMEBUFFER, stages_[axis + 1].fbo);
        Scissor(axis == 0 ? wide : near);
        BindTexture(0, from.depth);
        BindTexture(1, from.color);
        // Offsets are relative to the whole texture, hence width_ and height_ and not the drawn
        // size lw and lh.
        glUniform2f(blur_.Uniform("uStep"), axis == 0 ? plan.step / static_cast<float>(width_) : 0.0f,
                    axis == 1 ? plan.step / static_cast<float>(height_) : 0.0f);
        glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
    }

    // 3. The surface, into the camera's own target at full size.
    glBindFramebuffer(GL_FRAMEBUFFER, into.fbo);
    glViewport(into.x, into.y, into.w, into.h);
    // Scales the plan's rectangle to the camera's viewport: with 1280 pixels over 320 texels the
    // factor is 4, and x0 = 10 starts 40 pixels in from into.x.
    float fx = static_cast<float>(into.w) / static_cast<float>(lw);
    float fy = static_cast<float>(into.h) / static_cast<float>(lh);
    glScissor(into.x + static_cast<int>(static_cast<float>(near.x0) * fx),
              into.y + static_cast<int>(static_cast<float>(near.y0) * fy),
              static_cast<int>(std::ceil(static_cast<float>(near.x1 - near.x0) * fx)),
              static_cast<int>(std::ceil(static_cast<float>(near.y1 - near.y0) * fy)));
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // The surface is tested against the meshes already drawn and writes its own depth, which hides
    // transparent objects drawn later behind it.
    glDepthMask(GL_TRUE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    shade_.Use();
    glUniform1i(shade_.Uniform("uDepth"), 0);
    glUniform1i(shade_.Uniform("uColor"), 1);
    glUniform2f(shade_.Uniform("uUVScale"), uvx, uvy);
    glUniform2f(shade_.Uniform("uTexel"), 1.0f / static_cast<float>(width_),
                1.0f / static_cast<float>(height_));
    // Used both ways: to rebuild the view-space point from a pixel and its stored distance, and to
    // project that point again for the depth it writes.
    glUniformMatrix4fv(shade_.Uniform("uProj"), 1, GL_FALSE, proj.m);
    Vector3 lightDir{0.3f, -0.8f, 0.5f};
    Color lightColor = Color::white();
    if (sun)
    {
        lightDir = sun->transform()->forward();
        lightColor = sun->color * sun->intensity;
    }
    // The normals come out in view space, so the light direction is turned into it as well.
    Vector3 lv = view.MultiplyVector(lightDir).Normalized();
    glUniform3f(shade_.Uniform("uLightDirView"), lv.x, lv.y, lv.z);
    glUniform3f(shade_.Uniform("uLightColor"), lightColor.r, lightColor.g, lightColor.b);
    glUniform3f(shade_.Uniform("uAmbient"), ambient.r, ambient.g, ambient.b);
    // A neighbour whose distance differs by this much or more counts as another layer, and the
    // slope is then taken from the other side alone. It is merely compared, so zero needs no guard
    // here.
    glUniform1f(shade_.Uniform("uEdge"), plan.depthFalloff);
    BindTexture(0, stages_[2].depth);
    BindTexture(1, stages_[2].color);
    glDrawArrays(GL_TRIANGLE_FAN, 0, 4);

    // Four draws (splats, two smoothing passes, the surface) and forty bindings and switches.
    counts.drawCalls += 4;
    // Two triangles per splat quad plus two for each of the three full-screen quads: 100 splats
    // count as 206.
    counts.triangles += 2 * static_cast<int64_t>(splats_.size()) + 6;
    counts.stateChanges += 40;

    // Leave the state as the opaque meshes had it.
    BindTexture(1, 0);
    BindTexture(0, 0);
    glBindVertexArray(0);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    return Result::Drawn;
}
} // namespace engine
