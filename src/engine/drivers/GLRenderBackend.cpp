/*
 * Draws a RenderFrame with OpenGL: Draw clears the screen where needed, runs DrawPass for each
 * camera and lays the interface on top. GPU copies of textures, render textures and meshes hang on
 * the assets' gpu pointers and are refreshed when the asset's version differs. Bindings and
 * switches go through setters that skip what is already set, so their cached values must match the
 * real GL state; code that binds directly sets bindingsTouched or relies on a later ForgetState.
 * CreateGLRenderBackend needs an open context, and Init must succeed before anything is drawn.
 */
#include "engine/drivers/GLRenderBackend.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/drivers/GLShaders.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <epoxy/gl.h>

namespace engine
{
// Lets resource destructors know whether GL calls are still possible. Assets own their GPU copies
// and can outlive the backend; their names then vanish with the context and must not be deleted.
bool GLRenderBackend::contextAlive = false;

namespace
{
// Set when an upload bound a texture, vertex array or framebuffer behind the backend's state cache.
bool bindingsTouched = false;

/// A texture's GL object, remade when the texture's version changes.
struct GLTexture : GpuResource
{
    GLuint id = 0;
    unsigned version = 0;
    ~GLTexture() override
    {
        if (GLRenderBackend::contextAlive && id) glDeleteTextures(1, &id);
    }
};

/// A render texture's framebuffer with its colour texture and depth buffer.
struct GLTarget : GpuResource
{
    GLuint fbo = 0, color = 0, depth = 0;
    unsigned version = 0;
    ~GLTarget() override
    {
        if (!GLRenderBackend::contextAlive) return;
        if (fbo) glDeleteFramebuffers(1, &fbo);
        if (color) glDeleteTextures(1, &color);
        if (depth) glDeleteRenderbuffers(1, &depth);
    }
};

// A mesh's buffers, with the index lists of its sub-meshes joined in one element buffer.
// EnsureMesh fills it and DrawMesh picks a sub-mesh through ranges.
struct GLMesh : GpuResource
{
    GLuint vao = 0, vbo = 0, ebo = 0;
    unsigned version = 0;
    std::vector<std::pair<uint32_t, uint32_t>> ranges; // first index, count per sub-mesh
    ~GLMesh() override
    {
        if (!GLRenderBackend::contextAlive) return;
        if (vao) glDeleteVertexArrays(1, &vao);
        if (vbo) glDeleteBuffers(1, &vbo);
        if (ebo) glDeleteBuffers(1, &ebo);
    }
};

// The interleaved layout of the vertex buffer, 36 bytes per vertex: position at 0, normal at 12,
// texture coordinates at 24 and colour at 32. The attribute pointers in EnsureMesh follow it by
// offsetof.
struct MeshVertex
{
    float p[3];
    float n[3];
    float uv[2];
    uint8_t c[4];
};

// Copies the pixels and sampling settings to GL. TextureId calls it when the version differs, so a
// changed filterMode or wrapMode takes effect with the next version change, not by itself.
void UploadTexture2D(const Texture2D& t, GLTexture& g)
{
    if (!g.id) glGenTextures(1, &g.id);
    bindingsTouched = true;
    glBindTexture(GL_TEXTURE_2D, g.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width(), t.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, t.data());
    bool mips = t.mipChain() && t.filterMode != FilterMode::Point;
    if (mips) glGenerateMipmap(GL_TEXTURE_2D);
    GLint mag = t.filterMode == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    // A mipmap filter may be chosen only when the levels were generated; otherwise the texture is
    // incomplete and does not sample properly. Point filtering therefore goes without mipmaps even
    // if mipChain is set.
    GLint min = t.filterMode == FilterMode::Point ? GL_NEAREST : (mips ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    GLint wrap = t.wrapMode == TextureWrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    g.version = t.version();
}

// Returns the framebuffer of a render texture, creating it on first use and giving it new storage
// when the version changes. It serves both drawing into the texture and sampling from it,
// whichever happens first.
GLTarget& EnsureTarget(const RenderTexture& rt)
{
    auto* g = dynamic_cast<GLTarget*>(rt.gpu.get());
    if (!g)
    {
        rt.gpu = std::make_unique<GLTarget>();
        g = static_cast<GLTarget*>(rt.gpu.get());
    }
    if (g->fbo && g->version == rt.version()) return *g;
    bindingsTouched = true;
    // Made while a pass may be drawing (a texture sampled before its camera drew): keep its framebuffer.
    GLint drawing = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &drawing);
    // Existing names are kept on a rebuild, so a resize replaces the storage behind them and
    // leaves the ids as they were.
    if (!g->fbo) glGenFramebuffers(1, &g->fbo);
    if (!g->color) glGenTextures(1, &g->color);
    if (!g->depth) glGenRenderbuffers(1, &g->depth);
    glBindTexture(GL_TEXTURE_2D, g->color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, rt.width(), rt.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    GLint filter = rt.filterMode == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    GLint wrap = rt.wrapMode == TextureWrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glBindRenderbuffer(GL_RENDERBUFFER, g->depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, rt.width(), rt.height());
    glBindFramebuffer(GL_FRAMEBUFFER, g->fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, g->color, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, g->depth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Log::Error("Render texture " + rt.name + " cannot be drawn into on this GPU");
    // Puts back the framebuffer that was bound on entry, or the rest of the running pass would
    // land in this texture.
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(drawing));
    // Recorded even if the framebuffer is incomplete, so the error is logged once per version and
    // not on each use.
    g->version = rt.version();
    return *g;
}

// Returns the GL buffers of a mesh and rebuilds them in full when its version has changed.
// Unchanged meshes return early without touching a binding.
GLMesh& EnsureMesh(const Mesh& m)
{
    auto* g = dynamic_cast<GLMesh*>(m.gpu.get());
    if (!g)
    {
        m.gpu = std::make_unique<GLMesh>();
        g = static_cast<GLMesh*>(m.gpu.get());
    }
    if (g->vao && g->version == m.version()) return *g;
    bindingsTouched = true;
    if (!g->vao)
    {
        glGenVertexArrays(1, &g->vao);
        glGenBuffers(1, &g->vbo);
        glGenBuffers(1, &g->ebo);
    }
    const auto& v = m.vertices();
    std::vector<Vector3> normals = m.normals();
    // Normals count as missing unless there is exactly one per vertex.
    if (normals.size() != v.size())
    {
        // A mesh without normals is lit by its faces' directions.
        normals.assign(v.size(), Vector3::zero());
        for (int s = 0; s < m.subMeshCount(); ++s)
        {
            const auto& t = m.GetTriangles(s);
            // Indices left over after the last full triple are ignored: 7 indices make two
            // triangles.
            for (size_t i = 0; i + 2 < t.size(); i += 3)
            {
                // The length of the cross product is twice the triangle's area, so larger faces
                // pull a shared vertex's normal more strongly. The sum is normalised afterwards.
                Vector3 f = Vector3::Cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
                for (int k = 0; k < 3; ++k)
                    normals[t[i + static_cast<size_t>(k)]] += f;
            }
        }
        for (Vector3& n : normals)
            n = n.Normalized();
    }
    std::vector<MeshVertex> verts(v.size());
    for (size_t i = 0; i < v.size(); ++i)
    {
        MeshVertex& o = verts[i];
        o.p[0] = v[i].x, o.p[1] = v[i].y, o.p[2] = v[i].z;
        o.n[0] = normals[i].x, o.n[1] = normals[i].y, o.n[2] = normals[i].z;
        // Lists shorter than the vertices are filled up, with default coordinates here and white
        // below, so white leaves the material's colour unchanged when multiplied.
        Vector2 uv = i < m.uv().size() ? m.uv()[i] : Vector2();
        o.uv[0] = uv.x, o.uv[1] = uv.y;
        Color32 c = i < m.colors().size() ? Color32::From(m.colors()[i]) : Color32{255, 255, 255, 255};
        o.c[0] = c.r, o.c[1] = c.g, o.c[2] = c.b, o.c[3] = c.a;
    }
    std::vector<uint32_t> idx;
    g->ranges.clear();
    for (int s = 0; s < m.subMeshCount(); ++s)
    {
        const auto& t = m.GetTriangles(s);
        // Sub-meshes of 6 and 9 indices become {0, 6} and {6, 9}. The indices need no shift
        // because the sub-meshes share one vertex list. An empty sub-mesh still gets an entry,
        // which keeps positions equal to material numbers.
        g->ranges.push_back({static_cast<uint32_t>(idx.size()), static_cast<uint32_t>(t.size())});
        idx.insert(idx.end(), t.begin(), t.end());
    }
    glBindVertexArray(g->vao);
    glBindBuffer(GL_ARRAY_BUFFER, g->vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(MeshVertex)), verts.data(),
                 GL_STATIC_DRAW);
    // The element buffer is remembered by the bound vertex array, so it has to be bound while
    // g->vao is current. DrawMesh then needs to bind nothing but the vertex array.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g->ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * 4), idx.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, p)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, n)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, c)));
    // Unbound so that a later element buffer binding cannot replace the one stored in this mesh.
    glBindVertexArray(0);
    g->version = m.version();
    return *g;
}

} // namespace

// Fills the cache with values that no real setting has, so the next call of each setter reaches
// GL. It changes no GL state itself and is needed wherever other code may have altered it.
void GLRenderBackend::ForgetState()
{
    program_ = vao_ = fbo_ = ~0u;
    activeUnit_ = -1;
    textures_[0] = textures_[1] = ~0u;
    blend_ = depthTest_ = depthMask_ = cull_ = scissor_ = -1;
    frontFace_ = 0;
    bindingsTouched = false;
}

void GLRenderBackend::UseProgram(const GLProgram& p)
{
    if (p.id() == program_) return;
    ++stats_.stateChanges;
    program_ = p.id();
    p.Use();
}

// Binds a texture to unit 0 or 1. An upload may have bound another texture to whichever unit was
// active, so the cache is dropped first when bindingsTouched is set; otherwise the comparison
// below could skip a binding that is needed.
void GLRenderBackend::BindTexture(int unit, unsigned id)
{
    if (bindingsTouched) ForgetState();
    if (textures_[unit] == id) return;
    ++stats_.stateChanges;
    if (activeUnit_ != unit) glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
    activeUnit_ = unit;
    textures_[unit] = id;
    glBindTexture(GL_TEXTURE_2D, id);
}

void GLRenderBackend::BindVertexArray(unsigned vao)
{
    if (bindingsTouched) ForgetState();
    if (vao_ == vao) return;
    ++stats_.stateChanges;
    vao_ = vao;
    glBindVertexArray(vao);
}

void GLRenderBackend::BindFramebuffer(unsigned fbo)
{
    if (bindingsTouched) ForgetState();
    if (fbo_ == fbo) return;
    ++stats_.stateChanges;
    fbo_ = fbo;
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
}

// Tracks three switches. Anything other than the depth test or face culling is stored as the
// scissor test, so no further capability may be passed without a field of its own.
void GLRenderBackend::Switch(unsigned cap, bool on)
{
    int* known = cap == GL_DEPTH_TEST ? &depthTest_ : cap == GL_CULL_FACE ? &cull_ : &scissor_;
    if (*known == static_cast<int>(on)) return;
    ++stats_.stateChanges;
    *known = on;
    on ? glEnable(cap) : glDisable(cap);
}

void GLRenderBackend::SetBlend(bool on, bool additive)
{
    // 0 is off, 1 ordinary alpha blending, 2 additive; blend_ may also be -1 for unknown. Going
    // from 1 to 2 changes just the blend function, while coming from 0 or -1 enables blending as
    // well.
    int mode = on ? (additive ? 2 : 1) : 0;
    if (blend_ == mode) return;
    if (mode == 0 || blend_ <= 0)
    {
        ++stats_.stateChanges;
        mode == 0 ? glDisable(GL_BLEND) : glEnable(GL_BLEND);
    }
    blend_ = mode;
    if (mode == 0) return;
    ++stats_.stateChanges;
    // Additive drawing adds the source colour, scaled by its alpha, and leaves the target's alpha
    // alone. Ordinary blending accumulates alpha, so a render texture keeps a usable coverage.
    if (additive)
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    else
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

void GLRenderBackend::SetDepthMask(bool on)
{
    if (depthMask_ == static_cast<int>(on)) return;
    ++stats_.stateChanges;
    depthMask_ = on;
    glDepthMask(on ? GL_TRUE : GL_FALSE);
}

void GLRenderBackend::SetFrontFace(unsigned mode)
{
    if (frontFace_ == mode) return;
    ++stats_.stateChanges;
    frontFace_ = mode;
    glFrontFace(mode);
}

// GL expects a byte offset into the element buffer bound with the vertex array: with 4-byte
// indices, firstIndex 6 becomes 24.
void GLRenderBackend::DrawElements(int count, uint32_t firstIndex)
{
    if (count <= 0) return;
    ++stats_.drawCalls;
    stats_.triangles += count / 3;
    glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<uintptr_t>(firstIndex) * 4));
}

void GLRenderBackend::DrawInstancedQuads(int instances)
{
    if (instances <= 0) return;
    ++stats_.drawCalls;
    stats_.triangles += 2LL * instances;
    glDrawArraysInstanced(GL_TRIANGLE_FAN, 0, 4, instances);
}

// Starts counting the samples drawn for one part of the frame. Parts cannot nest, as GL runs one
// such query per target at a time; a call while another part is open does nothing.
void GLRenderBackend::BeginPart(FrameStats::Part part)
{
    if (!stats_.hasPixels() || openPart_ >= 0) return;
    openPart_ = part;
    glBeginQuery(GL_SAMPLES_PASSED, pixelQuery_);
}

void GLRenderBackend::EndPart()
{
    if (openPart_ < 0) return;
    glEndQuery(GL_SAMPLES_PASSED);
    GLuint samples = 0;
    // Asking for the result waits until the GPU has finished the counted draws. That stall is paid
    // only while counting is on, since BeginPart opens no part otherwise. The sum spans all
    // cameras of the frame.
    glGetQueryObjectuiv(pixelQuery_, GL_QUERY_RESULT, &samples);
    stats_.pixels[static_cast<size_t>(openPart_)] += samples;
    openPart_ = -1;
}

// Checks the context and its version before building the backend. On failure it returns null and
// puts the reason in error.
std::unique_ptr<RenderBackend> CreateGLRenderBackend(std::string& error)
{
    bool contextReady = GLRenderBackend::contextReady;
    if (!contextReady)
    {
        error = "no window with an OpenGL context is open";
        return nullptr;
    }
    int version = epoxy_gl_version();
    bool es = !epoxy_is_desktop_gl();
    // The version is ten times the major number plus the minor, so 3.3 reads as 33 and the message
    // splits it again by division and remainder.
    if ((!es && version < 33) || (es && version < 30))
    {
        error = "OpenGL " + std::to_string(version / 10) + "." + std::to_string(version % 10) +
                " is too old (3.3 core or ES 3.0 is needed)";
        return nullptr;
    }
    auto b = std::make_unique<GLRenderBackend>();
    if (!b->Init(es, error)) return nullptr;
    return b;
}

// With the context gone, names are dropped without GL calls and the fluid surface is told to
// forget its own. Otherwise the objects are deleted here, the fluid surface first.
GLRenderBackend::~GLRenderBackend()
{
    if (!contextAlive)
    {
        if (fluid_) fluid_->Abandon();
        return;
    }
    fluid_.reset();
    if (flatVao_) glDeleteVertexArrays(1, &flatVao_);
    if (flatVbo_) glDeleteBuffers(1, &flatVbo_);
    if (flatEbo_) glDeleteBuffers(1, &flatEbo_);
    if (sphereVao_) glDeleteVertexArrays(1, &sphereVao_);
    if (sphereQuad_) glDeleteBuffers(1, &sphereQuad_);
    if (sphereInstances_) glDeleteBuffers(1, &sphereInstances_);
    if (pixelQuery_) glDeleteQueries(1, &pixelQuery_);
    // Assets still holding GL objects (cached resources) let them go with the context from here on.
    contextAlive = false;
}

// Compiles every program, looks up its uniforms and sets up the vertex arrays for flat geometry
// and spheres. A failing mesh, flat or sphere program makes the whole backend fail, whereas the
// fluid surface is optional.
bool GLRenderBackend::Init(bool es, std::string& error)
{
    // A bump map without lighting is left out, because DrawMesh asks for one on lit materials
    // alone. Its slot in mesh_ stays unbuilt and must not be selected.
    for (int v = 0; v < kMeshVariants; ++v)
        if ((v & kBump) == 0 || (v & kLit) != 0)
            if (!BuildMeshVariant(v, es, error)) return false;
    if (!flat_.Build("flat", GLShaders::kFlatVertex, GLShaders::kFlatFragment, es, error)) return false;
    if (!sphere_.Build("sphere", GLShaders::kSphereVertex, GLShaders::kSphereFragment, es, error))
        return false;
    flatMatrix_ = flat_.Uniform("uMatrix");
    flatST_ = flat_.Uniform("uST");
    flatTint_ = flat_.Uniform("uTint");
    flatTexture_ = flat_.Uniform("uTexture");
    sphereView_ = sphere_.Uniform("uView");
    sphereProj_ = sphere_.Uniform("uProj");
    sphereLightDir_ = sphere_.Uniform("uLightDirView");
    sphereLightColor_ = sphere_.Uniform("uLightColor");
    sphereAmbient_ = sphere_.Uniform("uAmbient");
    // Set before the first objects are generated, so that the destructor deletes them if a later
    // step here fails.
    contextAlive = true;
    // Counting samples needs desktop GL; GLSL ES only tells whether any passed.
    canCountPixels_ = !es;
    if (canCountPixels_) glGenQueries(1, &pixelQuery_);
    fluid_ = std::make_unique<GLFluidSurface>();
    // Without the surface, fluid_ is null and DrawPass falls back to DrawSpheres.
    if (std::string why; !fluid_->Init(es, why))
    {
        Log::Warning("The liquid is drawn as particles: " + why);
        fluid_.reset();
    }

    glGenVertexArrays(1, &flatVao_);
    glGenBuffers(1, &flatVbo_);
    glGenBuffers(1, &flatEbo_);
    // The attribute pointers and the element buffer are stored in the vertex array; DrawFlat and
    // DrawList later refill the same buffers without describing the layout again.
    glBindVertexArray(flatVao_);
    glBindBuffer(GL_ARRAY_BUFFER, flatVbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, flatEbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex2D),
                          reinterpret_cast<void*>(offsetof(Vertex2D, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex2D),
                          reinterpret_cast<void*>(offsetof(Vertex2D, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex2D),
                          reinterpret_cast<void*>(offsetof(Vertex2D, color)));

    const float corners[8] = {-1, -1, 1, -1, 1, 1, -1, 1};
    glGenVertexArrays(1, &sphereVao_);
    glGenBuffers(1, &sphereQuad_);
    glGenBuffers(1, &sphereInstances_);
    glBindVertexArray(sphereVao_);
    glBindBuffer(GL_ARRAY_BUFFER, sphereQuad_);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 8, nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, sphereInstances_);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(SphereInstance),
                          reinterpret_cast<void*>(offsetof(SphereInstance, center)));
    // Centre, radius and colour advance once per sphere, while attribute 0 runs through the four
    // corners of the shared quad.
    glVertexAttribDivisor(1, 1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, sizeof(SphereInstance),
                          reinterpret_cast<void*>(offsetof(SphereInstance, radius)));
    glVertexAttribDivisor(2, 1);
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(SphereInstance),
                          reinterpret_cast<void*>(offsetof(SphereInstance, color)));
    glVertexAttribDivisor(3, 1);
    glBindVertexArray(0);

    // GL keeps an error until it is asked for, so one check at the end covers the setup calls
    // above.
    GLenum err = glGetError();
    if (err != GL_NO_ERROR)
    {
        error = "OpenGL error " + std::to_string(err) + " while setting up";
        return false;
    }
    return true;
}

// Compiles the mesh shader with one define per bit of variant and stores its uniform locations.
// The defines go in front of the fragment body alone. Uniforms that a variant does not use get
// location -1, and setting them has no effect.
bool GLRenderBackend::BuildMeshVariant(int variant, bool es, std::string& error)
{
    std::string defines;
    if (variant & kLit) defines += "#define LIT\n";
    if (variant & kBump) defines += "#define BUMP\n";
    if (variant & kTextured) defines += "#define TEXTURED\n";
    MeshProgram& p = mesh_[variant];
    if (!p.program.Build("mesh", GLShaders::kMeshVertex, defines + GLShaders::kMeshFragment, es, error))
        return false;
    GLProgram& g = p.program;
    p.model = g.Uniform("uModel");
    p.viewProj = g.Uniform("uViewProj");
    p.normalMatrix = g.Uniform("uNormalMatrix");
    p.lightDir = g.Uniform("uLightDir");
    p.lightColor = g.Uniform("uLightColor");
    p.ambient = g.Uniform("uAmbient");
    p.mainTex = g.Uniform("_MainTex");
    p.bumpMap = g.Uniform("_BumpMap");
    p.color = g.Uniform("_Color");
    p.sColor = g.Uniform("_SColor");
    p.hColor = g.Uniform("_HColor");
    p.rampThreshold = g.Uniform("_RampThreshold");
    p.rampSmooth = g.Uniform("_RampSmooth");
    p.textureScale = g.Uniform("_TextureScale");
    p.zScale = g.Uniform("_ZScale");
    p.mainST = g.Uniform("_MainTex_ST");
    p.bumpST = g.Uniform("_BumpMap_ST");
    return true;
}

// The part of the window that shows the game's picture, or the full screen size while no viewport
// has been set.
GLRenderBackend::Viewport GLRenderBackend::ScreenArea() const
{
    const engine::ScreenViewport& v = RenderSystem::viewport;
    if (v.width > 0 && v.height > 0) return {v.x, v.y, v.width, v.height};
    return {0, 0, Screen::width, Screen::height};
}

// Returns a GL name ready for sampling, uploading first if needed. Null and empty textures become
// the white one, so flat drawing can multiply by it without a special case. It may bind things, so
// call it before setting up the draw.
unsigned GLRenderBackend::TextureId(const Texture* t)
{
    if (!t) t = Texture2D::White().get();
    if (auto* rt = dynamic_cast<const RenderTexture*>(t)) return EnsureTarget(*rt).color;
    // Whatever is not a RenderTexture is taken to be a Texture2D without a check; a further kind
    // of texture needs its own branch above.
    auto* t2 = static_cast<const Texture2D*>(t);
    auto* g = dynamic_cast<GLTexture*>(t2->gpu.get());
    if (!g)
    {
        t2->gpu = std::make_unique<GLTexture>();
        g = static_cast<GLTexture*>(t2->gpu.get());
    }
    if (g->version != t2->version() || !g->id)
    {
        if (t2->width() <= 0 || t2->height() <= 0) return TextureId(Texture2D::White().get());
        UploadTexture2D(*t2, *g);
    }
    return g->id;
}

// Binds the camera's target and reports its area in vp: the letterboxed screen for null, the full
// size for a render texture. The returned framebuffer is passed on to the fluid surface, which has
// to find its way back to it.
unsigned GLRenderBackend::BindTarget(const RenderTexture* rt, Viewport& vp)
{
    if (!rt)
    {
        BindFramebuffer(0);
        vp = ScreenArea();
        return 0;
    }
    GLTarget& t = EnsureTarget(*rt);
    BindFramebuffer(t.fbo);
    vp = {0, 0, rt->width(), rt->height()};
    return t.fbo;
}

void GLRenderBackend::Draw(const RenderFrame& frame)
{
    stats_ = FrameStats();
    // Zeroed counters are what turns counting on for the frame; BeginPart checks for them through
    // hasPixels.
    if (RenderStats::countPixels && canCountPixels_) stats_.pixels.fill(0);
    // The window, an upload or a screen read may have changed GL state since the last frame, so
    // nothing is assumed.
    ForgetState();
    const engine::ScreenViewport& sv = RenderSystem::viewport;
    BindFramebuffer(0);
    int dw = sv.drawableWidth > 0 ? sv.drawableWidth : Screen::width;
    int dh = sv.drawableHeight > 0 ? sv.drawableHeight : Screen::height;
    // Bars around the letterboxed picture; not needed when the first camera clears the whole drawable.
    Viewport screen = ScreenArea();
    const Camera* first = frame.passes.empty() ? nullptr : frame.passes.front().camera;
    // Holds when the first camera paints the full drawable itself. With a 1280 by 720 picture in a
    // 1280 by 800 drawable the heights differ, so the bars are cleared to black here.
    bool covered = first && !first->targetTexture && first->clearFlags == CameraClearFlags::SolidColor &&
                   first->rect == Vector4(0, 0, 1, 1) && screen.x == 0 && screen.y == 0 && screen.w == dw &&
                   screen.h == dh;
    if (!covered)
    {
        Switch(GL_SCISSOR_TEST, false);
        glViewport(0, 0, dw, dh);
        glClearColor(0, 0, 0, 1);
        // glClear obeys the depth mask, so the depth buffer would keep its old values if writing
        // were off.
        SetDepthMask(true);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    for (const CameraPass& pass : frame.passes)
        DrawPass(pass, frame);

    // Interface on top of every camera.
    Viewport vp;
    // The last camera may have drawn into a render texture, so the screen is bound again for the
    // interface.
    BindTarget(nullptr, vp);
    glViewport(vp.x, vp.y, vp.w, vp.h);
    Switch(GL_DEPTH_TEST, false);
    Switch(GL_CULL_FACE, false);
    SetDepthMask(false);
    SetBlend(true);
    Matrix4x4 ortho = Matrix4x4::Orthographic(0, static_cast<float>(frame.screenWidth), 0,
                                              static_cast<float>(frame.screenHeight), -1000, 1000);
    // Screen-space interface ignores depth: flatten z so nothing is clipped.
    ortho(2, 2) = 0;
    ortho(2, 3) = 0;
    BeginPart(FrameStats::Interface);
    for (const DrawList2D* list : frame.overlays)
        DrawList(*list, ortho);
    EndPart();
    SetDepthMask(true);
    hasFrame_ = true;
}

// Draws one camera: clear, opaque meshes, liquid, transparent meshes, then lines, effects and
// world canvases. Opaque things go first because they fill the depth buffer that the later,
// blended ones are tested against without writing to it.
void GLRenderBackend::DrawPass(const CameraPass& pass, const RenderFrame& frame)
{
    Camera* cam = pass.camera;
    Viewport target;
    unsigned fbo = BindTarget(cam->targetTexture.get(), target);
    Vector4 r = cam->rect;
    // The camera's rect is in fractions of its target: x = 0.5 and width 0.5 on 1280 pixels give
    // 640 and 640. At least one pixel is kept in each direction.
    Viewport vp{target.x + static_cast<int>(std::lround(r.x * static_cast<float>(target.w))),
                target.y + static_cast<int>(std::lround(r.y * static_cast<float>(target.h))),
                std::max(1, static_cast<int>(std::lround(r.z * static_cast<float>(target.w)))),
                std::max(1, static_cast<int>(std::lround(r.w * static_cast<float>(target.h))))};
    glViewport(vp.x, vp.y, vp.w, vp.h);
    if (cam->clearFlags != CameraClearFlags::Nothing)
    {
        // glClear ignores the viewport, so without the scissor a camera covering half the screen
        // would wipe the other half too.
        Switch(GL_SCISSOR_TEST, true);
        glScissor(vp.x, vp.y, vp.w, vp.h);
        SetDepthMask(true);
        if (cam->clearFlags == CameraClearFlags::SolidColor)
        {
            Color c = cam->backgroundColor;
            glClearColor(c.r, c.g, c.b, c.a);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        }
        else
            glClear(GL_DEPTH_BUFFER_BIT);
        Switch(GL_SCISSOR_TEST, false);
    }

    Matrix4x4 view = cam->worldToCameraMatrix();
    Matrix4x4 proj = cam->projectionMatrix();
    viewProj_ = proj * view;
    // A fixed slanting white light stands in when the scene has no sun.
    Vector3 lightDir{0.3f, -0.8f, 0.5f};
    Color lightColor = Color::white();
    if (frame.sun)
    {
        lightDir = frame.sun->transform()->forward();
        lightColor = frame.sun->color * frame.sun->intensity;
    }
    lightDir = lightDir.Normalized();
    lightDir_[0] = lightDir.x, lightDir_[1] = lightDir.y, lightDir_[2] = lightDir.z;
    lightColor_[0] = lightColor.r, lightColor_[1] = lightColor.g, lightColor_[2] = lightColor.b;
    ambient_[0] = frame.ambient.r, ambient_[1] = frame.ambient.g, ambient_[2] = frame.ambient.b;
    // A new number makes each mesh program resend the camera and light uniforms on its first use
    // in this pass.
    ++passSerial_;

    Switch(GL_DEPTH_TEST, true);
    glDepthFunc(GL_LEQUAL);
    Switch(GL_CULL_FACE, true);
    glCullFace(GL_BACK);
    SetDepthMask(true);
    SetBlend(false);
    BeginPart(FrameStats::Opaque);
    for (const MeshRenderer* m : pass.opaque)
        DrawMesh(*m, false);
    EndPart();
    if (!pass.particles.empty())
    {
        BeginPart(FrameStats::Liquid);
        // Starts as Unavailable so that spheres are drawn when the surface is missing or switched
        // off. NothingVisible draws neither.
        auto drawn = GLFluidSurface::Result::Unavailable;
        if (fluid_ && RenderSettings::fluidSurface)
        {
            GLFluidSurface::Counts counts;
            drawn = fluid_->Draw(pass, view, proj, frame.sun, frame.ambient, {fbo, vp.x, vp.y, vp.w, vp.h},
                                 counts);
            stats_.drawCalls += counts.drawCalls;
            stats_.triangles += counts.triangles;
            stats_.stateChanges += counts.stateChanges;
            // The surface sets its own programs, targets and switches: nothing set before is known now.
            ForgetState();
            // The cache is empty now, so these calls really reach GL and restore what the
            // transparent meshes and the sphere fallback rely on.
            BindFramebuffer(fbo);
            glViewport(vp.x, vp.y, vp.w, vp.h);
            Switch(GL_DEPTH_TEST, true);
            glDepthFunc(GL_LEQUAL);
            Switch(GL_CULL_FACE, true);
            glCullFace(GL_BACK);
            Switch(GL_SCISSOR_TEST, false);
        }
        if (drawn == GLFluidSurface::Result::Unavailable) DrawSpheres(pass, view, proj, frame);
        EndPart();
    }

    // Transparent things are hidden by nearer opaque ones but must not hide each other, so depth
    // is tested and no longer written.
    SetDepthMask(false);
    BeginPart(FrameStats::Transparent);
    for (const MeshRenderer* m : pass.transparent)
        DrawMesh(*m, true);
    EndPart();
    // Lines, effect quads and canvases are visible from both sides.
    Switch(GL_CULL_FACE, false);
    if (!pass.lines.empty() || !pass.effects.empty() || !pass.worldCanvases.empty())
    {
        SetBlend(true);
        BeginPart(FrameStats::Effects);
        DrawLines(pass, viewProj_);
        DrawEffects(pass, viewProj_);
        for (const DrawList2D* list : pass.worldCanvases)
            DrawList(*list, viewProj_);
        EndPart();
    }
}

// Draws the sub-meshes of one object, each with its own material and the program variant that fits
// it. Objects without a filter or mesh are skipped. EnsureMesh runs first because it may bind a
// vertex array of its own.
void GLRenderBackend::DrawMesh(const MeshRenderer& r, bool transparent)
{
    MeshFilter* f = r.filter();
    if (!f || !f->sharedMesh) return;
    const Mesh& mesh = *f->sharedMesh;
    GLMesh& g = EnsureMesh(mesh);
    const Matrix4x4& model = r.transform()->localToWorldMatrix();
    // The sign of the determinant shows mirroring: a scale of (-1, 1, 1) gives -1, while (-1, -1,
    // 1) gives 1 and keeps the winding.
    float det = model(0, 0) * (model(1, 1) * model(2, 2) - model(1, 2) * model(2, 1)) -
                model(0, 1) * (model(1, 0) * model(2, 2) - model(1, 2) * model(2, 0)) +
                model(0, 2) * (model(1, 0) * model(2, 1) - model(1, 1) * model(2, 0));
    SetFrontFace(det < 0 ? GL_CCW : GL_CW); // mirrored objects turn their windings round
    SetBlend(transparent);
    // Uniforms belong to a program, so each variant notes the last object it was given. An object
    // whose sub-meshes share a variant sends its matrix once; a second variant gets it separately.
    ++objectSerial_;
    float n3[9];
    bool hasNormalMatrix = false;
    for (size_t s = 0; s < g.ranges.size(); ++s)
    {
        if (g.ranges[s].second == 0) continue;
        const Material& m = r.MaterialFor(static_cast<int>(s));
        if (s > 0) SetBlend(m.isTransparent()); // a sub-mesh blends as its own material says
        std::shared_ptr<Texture> mainTex = m.GetTexture("_MainTex");
        bool lit = m.shader != "Unlit";
        std::shared_ptr<Texture> bump = lit ? m.GetTexture("_BumpMap") : nullptr;
        // The bits select the program in mesh_. Because bump is fetched for lit materials alone,
        // the combination that Init leaves unbuilt cannot come up.
        int variant = (mainTex ? kTextured : 0) | (lit ? kLit : 0) | (bump ? kBump : 0);
        MeshProgram& p = mesh_[variant];
        // Made ready before anything is bound: a first upload binds its texture on the active unit.
        unsigned mainId = mainTex ? TextureId(mainTex.get()) : 0;
        unsigned bumpId = bump ? TextureId(bump.get()) : 0;
        UseProgram(p.program);
        // Texture units are fixed for the pass as well: 0 for the main texture, 1 for the bump
        // map.
        if (p.passSet != passSerial_)
        {
            glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, viewProj_.m);
            glUniform3fv(p.lightDir, 1, lightDir_);
            glUniform3fv(p.lightColor, 1, lightColor_);
            glUniform3fv(p.ambient, 1, ambient_);
            glUniform1i(p.mainTex, 0);
            glUniform1i(p.bumpMap, 1);
            p.passSet = passSerial_;
        }
        if (p.objectSet != objectSerial_)
        {
            glUniformMatrix4fv(p.model, 1, GL_FALSE, model.m);
            if (lit)
            {
                if (!hasNormalMatrix)
                {
                    // Normals need the inverse transpose to stay perpendicular under uneven scale:
                    // stretching x by 2 scales a normal's x by 0.5. It is worked out once per
                    // object and only if a lit sub-mesh needs it. The nine values are stored
                    // column by column, as GL reads them.
                    Matrix4x4 normal = model.Inverse().Transpose();
                    const float v[9] = {normal(0, 0), normal(1, 0), normal(2, 0), normal(0, 1), normal(1, 1),
                                        normal(2, 1), normal(0, 2), normal(1, 2), normal(2, 2)};
                    std::copy(std::begin(v), std::end(v), n3);
                    hasNormalMatrix = true;
                }
                glUniformMatrix3fv(p.normalMatrix, 1, GL_FALSE, n3);
            }
            p.objectSet = objectSerial_;
        }
        Color c = m.GetColor("_Color");
        glUniform4f(p.color, c.r, c.g, c.b, c.a);
        if (lit)
        {
            // Properties missing from the material fall back to fixed values here and below, so a
            // plain material still gets a shaded tone.
            Color sc = m.HasProperty("_SColor") ? m.GetColor("_SColor") : Color(0.62f, 0.62f, 0.72f, 1);
            Color hc = m.GetColor("_HColor");
            glUniform4f(p.sColor, sc.r, sc.g, sc.b, sc.a);
            glUniform4f(p.hColor, hc.r, hc.g, hc.b, hc.a);
            glUniform1f(p.rampThreshold,
                        m.HasProperty("_RampThreshold") ? m.GetFloat("_RampThreshold") : 0.5f);
            glUniform1f(p.rampSmooth, m.HasProperty("_RampSmooth") ? m.GetFloat("_RampSmooth") : 0.1f);
        }
        if (mainTex)
        {
            glUniform1f(p.textureScale, m.HasProperty("_TextureScale") ? m.GetFloat("_TextureScale") : 1.0f);
            Vector2 sc = m.GetTextureScale("_MainTex"), of = m.GetTextureOffset("_MainTex");
            glUniform4f(p.mainST, sc.x, sc.y, of.x, of.y);
        }
        if (bump)
        {
            glUniform1f(p.zScale, m.HasProperty("_ZScale") ? m.GetFloat("_ZScale") : 1.0f);
            Vector2 bsc = m.GetTextureScale("_BumpMap"), bof = m.GetTextureOffset("_BumpMap");
            glUniform4f(p.bumpST, bsc.x, bsc.y, bof.x, bof.y);
            BindTexture(1, bumpId);
        }
        // If an upload above touched the bindings, the first BindTexture call drops the cache and
        // the vertex array below is bound afresh.
        if (mainTex) BindTexture(0, mainId);
        BindVertexArray(g.vao);
        DrawElements(static_cast<int>(g.ranges[s].second), g.ranges[s].first);
    }
}

// Draws each particle as an instanced quad that the sphere program shades. It collects the
// particles of all renderers in the pass into one buffer, so the liquid costs a single draw call.
void GLRenderBackend::DrawSpheres(const CameraPass& pass, const Matrix4x4& view, const Matrix4x4& proj,
                                  const RenderFrame& frame)
{
    sphereScratch_.clear();
    for (ParticleRenderer* p : pass.particles)
    {
        p->GetDrawData(drawData_);
        for (size_t i = 0; i < drawData_.positions.size(); ++i)
        {
            Color32 c = Color32::From(drawData_.colors[i]);
            const Vector3& at = drawData_.positions[i];
            sphereScratch_.push_back({{at.x, at.y, at.z}, drawData_.radius, {c.r, c.g, c.b, c.a}});
        }
    }
    if (sphereScratch_.empty()) return;
    UseProgram(sphere_);
    glUniformMatrix4fv(sphereView_, 1, GL_FALSE, view.m);
    glUniformMatrix4fv(sphereProj_, 1, GL_FALSE, proj.m);
    Vector3 lightDir{0.3f, -0.8f, 0.5f};
    Color lightColor = Color::white();
    if (frame.sun)
    {
        lightDir = frame.sun->transform()->forward();
        lightColor = frame.sun->color * frame.sun->intensity;
    }
    // Unlike the mesh programs, this one takes the light direction in view space.
    Vector3 lv = view.MultiplyVector(lightDir).Normalized();
    glUniform3f(sphereLightDir_, lv.x, lv.y, lv.z);
    glUniform3f(sphereLightColor_, lightColor.r, lightColor.g, lightColor.b);
    glUniform3f(sphereAmbient_, frame.ambient.r, frame.ambient.g, frame.ambient.b);
    BindVertexArray(sphereVao_);
    glBindBuffer(GL_ARRAY_BUFFER, sphereInstances_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sphereScratch_.size() * sizeof(SphereInstance)),
                 sphereScratch_.data(), GL_STREAM_DRAW);
    // The quad's corners run counter-clockwise while unmirrored meshes count clockwise as front,
    // so culling is switched off for this draw and back on for the transparent meshes.
    Switch(GL_CULL_FACE, false);
    DrawInstancedQuads(static_cast<int>(sphereScratch_.size()));
    Switch(GL_CULL_FACE, true);
}

// Uploads one batch of textured triangles and draws it with a single texture, texture transform
// and tint. Lines and effects use it; blending is up to the caller.
void GLRenderBackend::DrawFlat(const std::vector<Vertex2D>& v, const std::vector<uint32_t>& idx,
                               const Texture* tex, const Matrix4x4& matrix, Vector4 st, Color tint)
{
    if (idx.empty()) return;
    // Fetched before the program and bindings are set, since a first upload changes the bindings.
    unsigned texture = TextureId(tex);
    UseProgram(flat_);
    glUniformMatrix4fv(flatMatrix_, 1, GL_FALSE, matrix.m);
    glUniform4f(flatST_, st.x, st.y, st.z, st.w);
    glUniform4f(flatTint_, tint.r, tint.g, tint.b, tint.a);
    glUniform1i(flatTexture_, 0);
    BindTexture(0, texture);
    BindVertexArray(flatVao_);
    glBindBuffer(GL_ARRAY_BUFFER, flatVbo_);
    // Allocating new storage on each call lets the driver keep the old contents for draws still in
    // flight, so it need not wait for them.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(Vertex2D)), v.data(),
                 GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, flatEbo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * 4), idx.data(),
                 GL_STREAM_DRAW);
    DrawElements(static_cast<int>(idx.size()), 0);
}

// Uploads a whole 2D list once and draws its batches from it, switching just the texture between
// them. The batches run in list order, so later ones cover earlier ones.
void GLRenderBackend::DrawList(const DrawList2D& list, const Matrix4x4& matrix)
{
    if (list.indices.empty()) return;
    UseProgram(flat_);
    glUniformMatrix4fv(flatMatrix_, 1, GL_FALSE, matrix.m);
    glUniform4f(flatST_, 1, 1, 0, 0);
    glUniform4f(flatTint_, 1, 1, 1, 1);
    glUniform1i(flatTexture_, 0);
    BindVertexArray(flatVao_);
    glBindBuffer(GL_ARRAY_BUFFER, flatVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.vertices.size() * sizeof(Vertex2D)),
                 list.vertices.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, flatEbo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.indices.size() * 4),
                 list.indices.data(), GL_STREAM_DRAW);
    for (const Batch2D& b : list.batches)
    {
        if (b.indexCount == 0) continue;
        unsigned texture = TextureId(b.texture.get());
        BindTexture(0, texture);
        // Usually skipped by the cache. It takes effect when fetching the texture caused an upload
        // and the bindings were forgotten.
        BindVertexArray(flatVao_);
        DrawElements(static_cast<int>(b.indexCount), b.firstIndex);
    }
}

// Line geometry is rebuilt for each camera because BuildGeometry takes the eye position. The
// material supplies texture, texture transform and tint.
void GLRenderBackend::DrawLines(const CameraPass& pass, const Matrix4x4& viewProj)
{
    Vector3 eye = pass.camera->transform()->position();
    for (const LineRenderer* l : pass.lines)
    {
        std::vector<Vector3> pos;
        std::vector<Vector2> uv;
        std::vector<Color> col;
        std::vector<uint32_t> idx;
        l->BuildGeometry(eye, pos, uv, col, idx);
        if (idx.empty()) continue;
        scratch_.clear();
        for (size_t i = 0; i < pos.size(); ++i)
            scratch_.push_back({pos[i], uv[i], Color32::From(col[i])});
        const Material& m = l->MaterialFor(0);
        Vector2 sc = m.GetTextureScale("_MainTex"), of = m.GetTextureOffset("_MainTex");
        SetBlend(true);
        DrawFlat(scratch_, idx, m.GetTexture("_MainTex").get(), viewProj, {sc.x, sc.y, of.x, of.y},
                 m.GetColor("_Color"));
    }
}

// Turns each particle into a quad spanned by the camera's right and up axes, so it faces the
// camera. Each system is drawn in one call with its own blend mode and texture.
void GLRenderBackend::DrawEffects(const CameraPass& pass, const Matrix4x4& viewProj)
{
    Transform* ct = pass.camera->transform();
    Vector3 right = ct->right(), up = ct->up();
    for (const ParticleSystem* ps : pass.effects)
    {
        scratch_.clear();
        scratchIdx_.clear();
        for (const ParticleSystem::Particle& p : ps->particles())
        {
            Vector3 c = ps->WorldPosition(p);
            // Half the size, as the corners lie one rx and one ry away from the centre on either
            // side.
            float h = ps->CurrentSize(p) * 0.5f;
            float a = p.rotation * Maths::Deg2Rad;
            // The two axes are turned by the particle's angle in the camera's plane. At 90 degrees
            // rx points up and ry to the left, so the corner that was lower left moves to the
            // lower right.
            Vector3 rx = (right * std::cos(a) + up * std::sin(a)) * h;
            Vector3 ry = (up * std::cos(a) - right * std::sin(a)) * h;
            Color32 col = Color32::From(ps->CurrentColor(p));
            uint32_t base = static_cast<uint32_t>(scratch_.size());
            scratch_.push_back({c - rx - ry, {0, 0}, col});
            scratch_.push_back({c + rx - ry, {1, 0}, col});
            scratch_.push_back({c + rx + ry, {1, 1}, col});
            scratch_.push_back({c - rx + ry, {0, 1}, col});
            // Two triangles share the diagonal from the first to the third corner: the second
            // particle starts at base 4 and gets 4, 5, 6 and 4, 6, 7.
            scratchIdx_.insert(scratchIdx_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        }
        SetBlend(true, ps->blend == ParticleBlend::Additive);
        const Texture* tex = ps->texture ? ps->texture.get() : ParticleSystem::DefaultTexture().get();
        DrawFlat(scratch_, scratchIdx_, tex, viewProj, {1, 1, 0, 0}, Color::white());
    }
    // The last system may have been additive; the world canvases that follow expect ordinary
    // blending.
    SetBlend(true);
}

// Copies the game's picture, without the letterbox bars, into rgba with the top row first. Returns
// false before the first Draw or after a GL error.
bool GLRenderBackend::ReadScreen(int& width, int& height, std::vector<uint8_t>& rgba)
{
    if (!hasFrame_) return false;
    Viewport vp = ScreenArea();
    width = vp.w;
    height = vp.h;
    std::vector<uint8_t> raw(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    // Bound past the cache; the next Draw starts by forgetting its state, so the two do not stay
    // out of step.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(vp.x, vp.y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    rgba.resize(raw.size());
    size_t row = static_cast<size_t>(width) * 4;
    // GL delivers the bottom row first, so the rows are swapped over: with a height of 720, output
    // row 0 comes from row 719.
    for (int y = 0; y < height; ++y)
        std::memcpy(rgba.data() + static_cast<size_t>(y) * row,
                    raw.data() + static_cast<size_t>(height - 1 - y) * row, row);
    for (size_t i = 3; i < rgba.size(); i += 4)
        rgba[i] = 255; // the picture is opaque
    return glGetError() == GL_NO_ERROR;
}

// Reads a render texture back into a Texture2D of the same size. The rows stay in GL's bottom-up
// order, which is also how UploadTexture2D hands them over, so the picture keeps its orientation
// when uploaded again.
bool GLRenderBackend::ReadRenderTexture(const RenderTexture& source, Texture2D& into)
{
    GLTarget& t = EnsureTarget(source);
    into.Reinitialize(source.width(), source.height());
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, source.width(), source.height(), GL_RGBA, GL_UNSIGNED_BYTE, into.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    into.Apply();
    return glGetError() == GL_NO_ERROR;
}
} // namespace engine
