/*
 * Computes world-space bounds for the mesh held by the MeshFilter on the same object.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/render/MeshFilter.h"

#include <cmath>

namespace engine
{
REGISTER_COMPONENT(MeshRenderer)

MeshFilter* MeshRenderer::filter() const
{
    return GetComponent<MeshFilter>();
}

Bounds MeshRenderer::bounds() const
{
    MeshFilter* f = filter();
    // With no mesh the result is a zero-size box at the object's position.
    if (!f || !f->sharedMesh) return Bounds(transform()->position(), Vector3::zero());
    const Bounds& b = f->sharedMesh->bounds();
    const Matrix4x4& m = transform()->localToWorldMatrix();
    Vector3 c = m.MultiplyPoint3x4(b.center);
    // Extents of the transformed box: sum of the absolute axis contributions.
    Vector3 e;
    // Absolute values stop opposite signs from cancelling: turned 45 degrees about Z, extents (1,
    // 1, 0) give x = 0.707 + 0.707 = 1.41, not 0.
    for (int row = 0; row < 3; ++row)
        e[row] = std::fabs(m(row, 0)) * b.extents.x + std::fabs(m(row, 1)) * b.extents.y +
                 std::fabs(m(row, 2)) * b.extents.z;
    Bounds out;
    out.center = c;
    out.extents = e;
    return out;
}
} // namespace engine
