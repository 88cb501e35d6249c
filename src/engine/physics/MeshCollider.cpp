/*
 * Supplies the point list for a convex hull, using vertices set by code when there are some and
 * the mesh of the object's MeshFilter otherwise.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/render/MeshFilter.h"

REGISTER_COMPONENT(engine::MeshCollider)

namespace engine
{
void MeshCollider::SetVertices(std::vector<Vector3> points)
{
    vertices = std::move(points);
    hasVertices = true;
    MarkShapeChanged();
}

PhysicsShape MeshCollider::LocalShape() const
{
    PhysicsShape s;
    s.type = PhysicsShapeType::ConvexMesh;
    s.center = center;
    // The flag decides, not the list, so an empty list set by code still hides the filter's mesh.
    if (hasVertices)
        s.points = vertices;
    else if (MeshFilter* filter = gameObject()->GetComponent<MeshFilter>(); filter && filter->sharedMesh)
        s.points = filter->sharedMesh->vertices();
    return s;
}
} // namespace engine
