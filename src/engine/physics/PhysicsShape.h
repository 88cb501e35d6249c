#pragma once

#include "engine/core/Vector.h"

#include <vector>

namespace engine
{
enum class PhysicsShapeType
{
    Box,
    Sphere,
    Capsule,
    /// The convex hull of a point list (a run-time mesh's vertices).
    ConvexMesh
};

/// A collision shape in its body's space, sizes already scaled.
struct PhysicsShape
{
    PhysicsShapeType type = PhysicsShapeType::Box;
    Vector3 center;                        // offset from the body's origin
    Vector3 halfExtents{0.5f, 0.5f, 0.5f}; // box
    float radius = 0.5f;                   // sphere, capsule
    float height = 2.0f;                   // capsule, caps included
    int direction = 1;                     // capsule axis: 0 x, 1 y, 2 z
    std::vector<Vector3> points;           // convex mesh
};
} // namespace engine
