#pragma once

#include "engine/core/Matrix4x4.h"
#include "engine/drivers/GLFluidSurface.h"
#include "engine/drivers/GLProgram.h"
#include "engine/fluid/FluidDrawData.h"
#include "engine/render/RenderBackend.h"

#include <memory>
#include <string>
#include <vector>

namespace engine
{
class Camera;
class Material;
class Mesh;
class Texture;

/// The OpenGL 3.3 core backend; needs a current context. nullptr and the reason when it cannot start.
std::unique_ptr<RenderBackend> CreateGLRenderBackend(std::string& error);

/// Draws frames with OpenGL: toon-shaded meshes, particle liquids (one smooth surface, or spheres), lines and
/// billboards per camera (into the screen or render textures), then the interface overlays.
class GLRenderBackend : public RenderBackend
{
public:
    GLRenderBackend() = default;
    ~GLRenderBackend() override;
    /// Compiles the shaders (as GLSL ES 3.0 when es is set) and makes the buffers.
    bool Init(bool es, std::string& error);

    const char* name() const override { return "OpenGL"; }
    bool isGpu() const override { return true; }
    void Draw(const RenderFrame& frame) override;
    bool ReadScreen(int& width, int& height, std::vector<uint8_t>& rgba) override;
    bool ReadRenderTexture(const RenderTexture& source, Texture2D& into) override;

    /// True while a backend's context is alive (assets free their GL objects only then).
    static bool contextAlive;
    /// Set by the window once its context is current.
    static inline bool contextReady = false;

private:
    struct Viewport
    {
        int x, y, w, h;
    };
    void DrawPass(const CameraPass& pass, const RenderFrame& frame);
    void DrawMesh(const MeshRenderer& r, bool transparent);
    void DrawSpheres(const CameraPass& pass, const Matrix4x4& view, const Matrix4x4& proj,
                     const RenderFrame& frame);
    void DrawEffects(const CameraPass& pass, const Matrix4x4& viewProj);
    void DrawLines(const CameraPass& pass, const Matrix4x4& viewProj);
    void DrawList(const DrawList2D& list, const Matrix4x4& matrix);
    void DrawFlat(const std::vector<Vertex2D>& v, const std::vector<uint32_t>& idx, const Texture* tex,
                  const Matrix4x4& matrix, Vector4 st, Color tint);
    unsigned TextureId(const Texture* t);
    unsigned BindTarget(const RenderTexture* rt, Viewport& vp);
    Viewport ScreenArea() const;

    // Pipeline state goes through these, which count what reaches the GPU.
    void UseProgram(const GLProgram& p);
    void BindTexture(int unit, unsigned id);
    void BindVertexArray(unsigned vao);
    void BindFramebuffer(unsigned fbo);
    void Switch(unsigned cap, bool on);
    void SetBlend(bool on, bool additive = false);
    void SetDepthMask(bool on);
    void SetFrontFace(unsigned mode);
    void DrawElements(int count, uint32_t firstIndex);
    void DrawInstancedQuads(int instances);
    /// Counts the pixels the draws between the two calls shade, when asked (RenderStats::countPixels).
    void BeginPart(FrameStats::Part part);
    void EndPart();

    /// A mesh shader variant with its uniform locations, looked up once.
    struct MeshProgram
    {
        GLProgram program;
        int model = -1, viewProj = -1, normalMatrix = -1, lightDir = -1, lightColor = -1, ambient = -1;
        int mainTex = -1, bumpMap = -1, color = -1, sColor = -1, hColor = -1, rampThreshold = -1;
        int rampSmooth = -1, textureScale = -1, zScale = -1, mainST = -1, bumpST = -1;
        unsigned passSet = 0;   // the pass whose camera and light it was last given
        unsigned objectSet = 0; // the mesh whose placement it was last given
    };
    enum MeshVariant
    {
        kUnlit = 0,
        kTextured = 1, // flag: samples the main texture
        kLit = 2,
        kBump = 4, // lit with a normal map
        kMeshVariants = 8
    };
    bool BuildMeshVariant(int variant, bool es, std::string& error);
    /// Forgets what the GPU has bound (after something bound objects behind the cache's back).
    void ForgetState();

    struct SphereInstance
    {
        float center[3];
        float radius;
        uint8_t color[4];
    };
    std::vector<SphereInstance> sphereScratch_;
    FluidDrawData drawData_;

    MeshProgram mesh_[kMeshVariants];
    GLProgram flat_, sphere_;
    std::unique_ptr<GLFluidSurface> fluid_; // null where it cannot be built: spheres then
    int flatMatrix_ = -1, flatST_ = -1, flatTint_ = -1, flatTexture_ = -1;
    int sphereView_ = -1, sphereProj_ = -1, sphereLightDir_ = -1, sphereLightColor_ = -1, sphereAmbient_ = -1;
    unsigned passSerial_ = 0, objectSerial_ = 0;
    // The pass's camera and light, given to each program once a pass.
    Matrix4x4 viewProj_;
    float lightDir_[3] = {0, 0, 0}, lightColor_[3] = {1, 1, 1}, ambient_[3] = {0, 0, 0};

    // What the GPU has set now, so that a draw sets only what differs (-1: not known).
    unsigned program_ = ~0u, vao_ = ~0u, fbo_ = ~0u;
    int activeUnit_ = -1;
    unsigned textures_[2] = {~0u, ~0u};
    int blend_ = -1; // 0 off, 1 alpha, 2 additive
    int depthTest_ = -1, depthMask_ = -1, cull_ = -1, scissor_ = -1;
    unsigned frontFace_ = 0;
    unsigned flatVao_ = 0, flatVbo_ = 0, flatEbo_ = 0;
    unsigned sphereVao_ = 0, sphereQuad_ = 0, sphereInstances_ = 0;
    std::vector<Vertex2D> scratch_;
    std::vector<uint32_t> scratchIdx_;
    bool hasFrame_ = false;
    bool canCountPixels_ = false;
    unsigned pixelQuery_ = 0;
    int openPart_ = -1;
};
} // namespace engine
