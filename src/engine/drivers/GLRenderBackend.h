#pragma once

#include "engine/core/Matrix4x4.h"
#include "engine/drivers/GLFluidSurface.h"
#include "engine/drivers/GLProgram.h"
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
    void DrawMesh(const MeshRenderer& r, const Matrix4x4& viewProj, const RenderFrame& frame,
                  bool transparent);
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

    GLProgram mesh_, flat_, sphere_;
    std::unique_ptr<GLFluidSurface> fluid_; // null where it cannot be built: spheres then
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
