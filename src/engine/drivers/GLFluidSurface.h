#pragma once

#include "engine/core/Color.h"
#include "engine/core/Matrix4x4.h"
#include "engine/drivers/GLProgram.h"
#include "engine/render/FluidSurfacePlan.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine
{
struct CameraPass;
class Light;

/// Draws a camera's particle liquid as one smooth surface instead of separate spheres: the particles are
/// splatted as depth into a small target, the depth is smoothed by a separable bilateral blur, and the
/// surface is shaded from the normals of the smoothed depth with each particle's colour carried along.
/// The small target (a fraction of the camera's size) and a scissor around the liquid keep it cheap on a
/// software renderer; with no liquid on screen nothing runs.
class GLFluidSurface
{
public:
    enum class Result
    {
        Drawn,
        NothingVisible,
        Unavailable, // this GPU cannot draw into the targets: draw spheres instead
    };
    /// What one frame's liquid sent to the GPU, for the frame statistics.
    struct Counts
    {
        int drawCalls = 0;
        int64_t triangles = 0;
        int stateChanges = 0;
    };
    struct Target
    {
        unsigned fbo = 0;
        int x = 0, y = 0, w = 0, h = 0; // the camera's viewport in that framebuffer
    };

    /// Splat radius relative to the drawn particle radius: the spheres are drawn large to fill the mould,
    /// the smoothing fills between smaller splats and keeps the surface inside the walls.
    float splatScale = 0.6f;

    GLFluidSurface() = default;
    GLFluidSurface(const GLFluidSurface&) = delete;
    GLFluidSurface& operator=(const GLFluidSurface&) = delete;
    ~GLFluidSurface();

    /// Compiles the programs; false and why when it cannot (the caller keeps drawing spheres).
    bool Init(bool es, std::string& error);
    /// Forgets its GL objects without freeing them (the context is already gone).
    void Abandon();
    Result Draw(const CameraPass& pass, const Matrix4x4& view, const Matrix4x4& proj, const Light* sun,
                Color ambient, const Target& into, Counts& counts);

private:
    struct Splat
    {
        float center[3];
        float radius;
        uint8_t color[4];
    };
    struct Stage
    {
        unsigned fbo = 0, depth = 0, color = 0;
    };
    bool EnsureTargets(int w, int h);
    void FreeTargets();
    void Scissor(const FluidSurfacePlan::Rect& r) const;

    GLProgram splat_, blur_, shade_;
    unsigned splatVao_ = 0, quadBuffer_ = 0, instanceBuffer_ = 0, screenVao_ = 0, screenBuffer_ = 0;
    unsigned splatDepth_ = 0; // depth buffer of the splat stage
    Stage stages_[3];         // splat, horizontal blur, vertical blur
    int width_ = 0, height_ = 0;
    bool broken_ = false;
    std::vector<Splat> splats_;
    std::vector<Vector3> centers_;
    std::vector<float> radii_;
};
} // namespace engine
