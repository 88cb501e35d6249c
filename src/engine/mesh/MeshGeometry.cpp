/*
 * Measures triangle-mesh data: its size, its enclosed volume and whether its surface is closed.
 * The sub-meshes are taken together, so a surface split among them counts as one. Indices must lie
 * within positions, as they are not checked.
 */
#include "engine/mesh/MeshGeometry.h"

#include <cmath>
#include <map>
#include <tuple>

namespace engine
{
size_t MeshGeometry::TriangleCount() const
{
    size_t n = 0;
    for (auto& s : subMeshes)
        n += s.size() / 3;
    return n;
}

float MeshGeometry::SignedVolume() const
{
    double v = 0;
    for (auto& s : subMeshes)
        for (size_t i = 0; i + 2 < s.size(); i += 3)
        {
            Vector3 a = positions[s[i]], b = positions[s[i + 1]], c = positions[s[i + 2]];
            // Each term is six times the signed volume of the tetrahedron from the origin to the
            // triangle; on a closed mesh the parts outside cancel.
            v += static_cast<double>(Vector3::Dot(a, Vector3::Cross(b, c)));
        }
    return static_cast<float>(v / 6.0);
}

bool MeshGeometry::IsClosed(float epsilon) const
{
    // Weld positions closer than epsilon (seams with duplicated vertices count as one), looking at the
    // neighbouring grid cells too so points on either side of a cell border still meet.
    std::map<std::tuple<long long, long long, long long>, std::vector<uint32_t>> grid;
    std::vector<uint32_t> id(positions.size());
    uint32_t next = 0;
    for (size_t i = 0; i < positions.size(); ++i)
    {
        Vector3 p = positions[i];
        // Epsilon must be above zero. At 1e-5, x values of 1.4e-5 and 1.6e-5 round to cells 1 and
        // 2 although they nearly touch.
        long long cx = std::llround(p.x / epsilon), cy = std::llround(p.y / epsilon),
                  cz = std::llround(p.z / epsilon);
        bool found = false;
        for (long long dx = -1; dx <= 1 && !found; ++dx)
            for (long long dy = -1; dy <= 1 && !found; ++dy)
                for (long long dz = -1; dz <= 1 && !found; ++dz)
                {
                    auto it = grid.find({cx + dx, cy + dy, cz + dz});
                    if (it == grid.end()) continue;
                    for (uint32_t j : it->second)
                        if ((positions[j] - p).Magnitude() <= epsilon)
                        {
                            id[i] = id[j];
                            found = true;
                            break;
                        }
                }
        if (!found) id[i] = next++;
        // Welded points are stored as well, so later points can match them and groups can grow in
        // chains.
        grid[{cx, cy, cz}].push_back(static_cast<uint32_t>(i));
    }
    std::map<std::pair<uint32_t, uint32_t>, int> edges; // directed edge counts
    for (auto& s : subMeshes)
        for (size_t i = 0; i + 2 < s.size(); i += 3)
            for (int k = 0; k < 3; ++k)
            {
                uint32_t a = id[s[i + k]], b = id[s[i + (k + 1) % 3]];
                // An edge whose ends were welded together has no length and needs no partner.
                if (a == b) continue;
                ++edges[{a, b}];
            }
    for (auto& [e, n] : edges)
    {
        auto rev = edges.find({e.second, e.first});
        // Neighbours with matching winding run along a shared edge in opposite directions, so both
        // counts must agree.
        if (rev == edges.end() || rev->second != n) return false;
    }
    // A mesh without edges is not closed.
    return !edges.empty();
}
} // namespace engine
