#pragma once

#include "engine/core/Color.h"
#include "engine/core/Vector.h"

#include <cstdint>
#include <vector>

namespace engine
{
/// Plain triangle-mesh data (what a run-time mesh holds), used by the geometry tools.
/// Optional attribute arrays are either empty or as long as positions.
struct MeshGeometry
{
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;
    std::vector<Vector2> uvs;
    std::vector<Color> colors;
    std::vector<std::vector<uint32_t>> subMeshes; // triangle lists, three indices each

    size_t TriangleCount() const;
    /// Signed volume by the divergence theorem (positive for a closed mesh whose triangles wind
    /// counter-clockwise seen from outside in a right-handed reading of the numbers).
    float SignedVolume() const;
    /// Whether every edge is shared by exactly two triangles (positions welded within epsilon).
    bool IsClosed(float epsilon = 1e-5f) const;
};
} // namespace engine
