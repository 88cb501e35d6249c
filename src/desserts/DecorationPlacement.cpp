/*
 * Works out where a decoration goes by plain arithmetic on mesh points: candidates are filtered
 * and sorted, then a percent selects one by index.
 */
#include "desserts/DecorationPlacement.h"

#include <algorithm>
#include <limits>

namespace decoration
{
std::vector<engine::Vector3> SortedByXDescending(std::vector<engine::Vector3> vertices)
{
    // A stable sort keeps points of equal x in mesh order, so a percent picks the same point each
    // time.
    std::stable_sort(vertices.begin(), vertices.end(),
                     [](const engine::Vector3& a, const engine::Vector3& b) { return a.x > b.x; });
    return vertices;
}

std::vector<engine::Vector3> CupRimPoints(const std::vector<engine::Vector3>& vertices)
{
    float top = -std::numeric_limits<float>::infinity();
    for (const auto& v : vertices)
        top = std::max(top, v.y);
    std::vector<engine::Vector3> rim;
    for (const auto& v : vertices)
        if (v.y >= top - kRimBand && v.z <= kRimMaxZ) rim.push_back(v);
    return SortedByXDescending(std::move(rim));
}

// For n = 4, percent 0.5 fails j = 1, as 0.5 < 0.5 is false, and returns 2.
int PercentIndex(int n, float percent)
{
    // Compared as the fractions themselves so that percent exactly at j / n picks j.
    for (int j = 0; j < n; ++j)
        if (static_cast<float>(j) / n <= percent && percent < static_cast<float>(j + 1) / n) return j;
    return -1;
}

float RimAngle(engine::Vector3 point)
{
    return engine::Vector3::Angle({point.x, point.z, 0}, {1, 0, 0});
}
} // namespace decoration
