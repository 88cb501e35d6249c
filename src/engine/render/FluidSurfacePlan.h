#pragma once

#include "engine/core/Matrix4x4.h"
#include "engine/core/Vector.h"

#include <vector>

namespace engine
{
/// How a camera's particle liquid is drawn as a smooth surface this frame, worked out before any drawing:
/// where on the camera's picture the liquid lies, how much smaller than the picture the smoothing runs,
/// and how far the smoothing reaches. Kept apart from the GPU code so that it is checked headless.
struct FluidSurfacePlan
{
    struct Rect
    {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0; // pixels from the lower left, x1/y1 one past the end
        bool Empty() const { return x1 <= x0 || y1 <= y0; }
    };

    /// False when no particle lies in front of the camera and inside its picture: nothing is drawn then.
    bool visible = false;
    /// The small targets are the picture divided by this (2 to 4): big particles need fewer pixels.
    int divisor = 2;
    int width = 0, height = 0; // the small targets' used size
    float sigma = 1;           // the smoothing's width, in small-target pixels
    float step = 1;            // whole pixels between the smoothing's taps
    int taps = 8;              // taps on each side of a pixel
    float depthFalloff = 0;    // depth difference (view units) over which layers stop blending
    /// In small-target pixels: where the splats are cleared and smoothed across (wide), and where they are
    /// smoothed down and shaded (near); both hold every particle with the smoothing's reach around it.
    Rect wide, near;

    /// Plans one frame for particles of one radius each (world units) seen through view and proj on a
    /// picture of width x height pixels.
    static FluidSurfacePlan Make(const std::vector<Vector3>& centers, const std::vector<float>& radii,
                                 const Matrix4x4& view, const Matrix4x4& proj, int width, int height);
};
} // namespace engine
