#pragma once

#include "engine/core/Color.h"
#include "engine/core/Vector.h"
#include "engine/render/DrawList2D.h"

#include <vector>

namespace engine
{
class Camera;
class Light;
class MeshRenderer;
class LineRenderer;
class ParticleSystem;
class ParticleRenderer;

/// What one camera draws this frame, already culled by its layers.
struct CameraPass
{
    Camera* camera = nullptr;
    std::vector<MeshRenderer*> opaque;      // render queue below 3000
    std::vector<MeshRenderer*> transparent; // back to front
    std::vector<LineRenderer*> lines;
    std::vector<ParticleSystem*> effects;
    std::vector<ParticleRenderer*> particles; // handed to the camera's FluidRenderer
    std::vector<const DrawList2D*> worldCanvases;
};

/// Everything a backend needs to draw one frame: cameras in depth order, then interface overlays.
struct RenderFrame
{
    std::vector<CameraPass> passes;
    std::vector<const DrawList2D*> overlays; // in drawing order
    Light* sun = nullptr;
    Color ambient;
    int screenWidth = 0, screenHeight = 0;
};
} // namespace engine
