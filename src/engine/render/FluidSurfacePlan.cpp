/*
 * Projects the particles to pixels, gathers the bounds and mean radius of those touching the
 * picture, and derives the small targets, the smoothing and its two rectangles from them. The
 * order matters: the divisor sets the scale, the scale sets sigma, sigma the step, and the step
 * how far the rectangles grow. Nothing is kept between calls.
 */
#include "engine/render/FluidSurfacePlan.h"

#include <algorithm>
#include <cmath>

namespace engine
{
FluidSurfacePlan FluidSurfacePlan::Make(const std::vector<Vector3>& centers, const std::vector<float>& radii,
                                        const Matrix4x4& view, const Matrix4x4& proj, int width, int height)
{
    FluidSurfacePlan plan;
    if (width <= 0 || height <= 0) return plan;
    Matrix4x4 viewProj = proj * view;
    auto w = static_cast<float>(width), h = static_cast<float>(height);
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f, radiusSum = 0;
    int seen = 0;
    for (size_t i = 0; i < centers.size() && i < radii.size(); ++i)
    {
        Vector4 c = viewProj * Vector4{centers[i].x, centers[i].y, centers[i].z, 1};
        // Also keeps the divisions by w below away from zero.
        if (c.w <= 1e-4f) continue; // behind the camera
        float px = (c.x / c.w * 0.5f + 0.5f) * w;
        float py = (c.y / c.w * 0.5f + 0.5f) * h;
        // The splat's quad is 15 % larger than its sphere (the shaders draw it so).
        float pr = radii[i] * 1.15f * std::abs(proj(1, 1)) / c.w * 0.5f * h;
        if (px + pr < 0 || py + pr < 0 || px - pr > w || py - pr > h) continue;
        x0 = std::min(x0, px - pr), x1 = std::max(x1, px + pr);
        y0 = std::min(y0, py - pr), y1 = std::max(y1, py + pr);
        // Takes the 15 % margin out again, so the mean is of sphere radii.
        radiusSum += pr / 1.15f;
        plan.depthFalloff = std::max(plan.depthFalloff, radii[i] * 2.0f);
        ++seen;
    }
    // With nothing seen the bounds are still at 1e30, too large for the int casts below.
    if (seen == 0) return plan;
    float radiusPx = radiusSum / static_cast<float>(seen);

    // A mean radius of 21 pixels gives divisor 3, sigma 7, step round(14 / 8) = 2 and reach 2 * 8
    // + 1 = 17.
    plan.divisor = std::clamp(static_cast<int>(std::lround(radiusPx / 7.0f)), 2, 4);
    // Rounds up, so a partial last block still gets a pixel.
    plan.width = std::max(1, (width + plan.divisor - 1) / plan.divisor);
    plan.height = std::max(1, (height + plan.divisor - 1) / plan.divisor);
    float scale = 1.0f / static_cast<float>(plan.divisor);
    // Sigma about one particle; the taps reach two sigmas, a whole number of pixels apart so that
    // neighbouring pixels read the same texels.
    plan.sigma = std::clamp(radiusPx * scale, 0.75f, 12.0f);
    plan.step = std::max(1.0f, std::round(2.0f * plan.sigma / static_cast<float>(plan.taps)));
    int reach = static_cast<int>(std::ceil(plan.step * static_cast<float>(plan.taps))) + 1;
    auto grown = [&](int grow)
    {
        return Rect{std::clamp(static_cast<int>(std::floor(x0 * scale)) - grow, 0, plan.width),
                    std::clamp(static_cast<int>(std::floor(y0 * scale)) - grow, 0, plan.height),
                    std::clamp(static_cast<int>(std::ceil(x1 * scale)) + grow, 0, plan.width),
                    std::clamp(static_cast<int>(std::ceil(y1 * scale)) + grow, 0, plan.height)};
    };
    // Smoothing down in near reads rows up to reach beyond it, so wide extends by reach more to
    // have them already smoothed across.
    plan.wide = grown(2 * reach + 1);
    plan.near = grown(reach + 1);
    plan.visible = !plan.near.Empty();
    return plan;
}
} // namespace engine
