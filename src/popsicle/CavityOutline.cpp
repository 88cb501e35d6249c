/*
 * Tests whether a point in the xz plane lies within a closed outline and pulls stray points
 * inward. PullInside checks each candidate through Contains, which measures the distance to the
 * edge only for a point already inside and a positive margin. An outline of fewer than three
 * points contains nothing, and PullInside then returns its input.
 */
#include "popsicle/CavityOutline.h"

#include <algorithm>
#include <cmath>

namespace
{
float DistanceToEdge(const std::vector<engine::Vector3>& outline, float x, float z)
{
    float best = 1e30f;
    for (size_t i = 0, n = outline.size(); i < n; ++i)
    {
        const engine::Vector3& a = outline[i];
        const engine::Vector3& b = outline[(i + 1) % n];
        float ex = b.x - a.x, ez = b.z - a.z;
        float len2 = ex * ex + ez * ez;
        float t = len2 > 0 ? std::clamp(((x - a.x) * ex + (z - a.z) * ez) / len2, 0.0f, 1.0f) : 0.0f;
        float dx = a.x + ex * t - x, dz = a.z + ez * t - z;
        best = std::min(best, dx * dx + dz * dz);
    }
    return std::sqrt(best);
}
} // namespace

bool CavityOutline::Contains(const std::vector<engine::Vector3>& outline, float x, float z, float margin)
{
    if (outline.size() < 3) return false;
    bool in = false;
    for (size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++)
    {
        const engine::Vector3& a = outline[i];
        const engine::Vector3& b = outline[j];
        // Each edge crossed on the way toward greater x flips the answer, so either winding works.
        // Edges with equal z fail the first test, which keeps the divisor off zero.
        if ((a.z > z) != (b.z > z) && x < (b.x - a.x) * (z - a.z) / (b.z - a.z) + a.x) in = !in;
    }
    return in && (margin <= 0 || DistanceToEdge(outline, x, z) >= margin);
}

engine::Vector3 CavityOutline::PullInside(const std::vector<engine::Vector3>& outline, engine::Vector3 p,
                                          float margin)
{
    if (outline.size() < 3 || Contains(outline, p.x, p.z, margin)) return p;
    // The outline's centre of area: inside every mould shape the game has (bars, hearts, stars, fish).
    float area = 0, cx = 0, cz = 0;
    for (size_t i = 0, n = outline.size(); i < n; ++i)
    {
        const engine::Vector3& a = outline[i];
        const engine::Vector3& b = outline[(i + 1) % n];
        float cross = a.x * b.z - b.x * a.z;
        area += cross;
        cx += (a.x + b.x) * cross;
        cz += (a.z + b.z) * cross;
    }
    if (std::abs(area) < 1e-12f) return p;
    // area holds twice the signed area, hence the 3; its sign cancels for either winding.
    cx /= 3 * area;
    cz /= 3 * area;
    // Starts at 95% of the offset from the centre and drops 5% a step, so the outermost step that
    // fits wins.
    for (int k = 19; k >= 0; --k)
    {
        float s = static_cast<float>(k) / 20.0f;
        float x = cx + (p.x - cx) * s, z = cz + (p.z - cz) * s;
        if (Contains(outline, x, z, margin)) return {x, p.y, z};
    }
    return {cx, p.y, cz};
}
