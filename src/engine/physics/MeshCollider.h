#pragma once

#include "engine/physics/Collider.h"

#include <vector>

namespace engine
{
/// The convex hull of a mesh: the MeshFilter's mesh on the same object, or vertices given by code.
class MeshCollider : public Collider
{
public:
    /// Replaces the mesh's vertices as the hull's points (a run-time mesh built by game code).
    void SetVertices(std::vector<Vector3> points);

protected:
    PhysicsShape LocalShape() const override;
    /// Mesh changes come through SetVertices (or MarkShapeChanged), so only the centre is watched.
    ShapeKey Key() const override { return {PhysicsShapeType::ConvexMesh, center, {}, 0, 0, 0}; }

private:
    std::vector<Vector3> vertices;
    bool hasVertices = false;
};
} // namespace engine
