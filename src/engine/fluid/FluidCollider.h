#pragma once

#include "engine/core/Quaternion.h"
#include "engine/core/Vector.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine
{
enum class FluidColliderShape
{
    Box,
    Sphere,
    Capsule,
    /// A closed outline in the local XZ plane extruded along local Y: the fluid is kept inside it (moulds,
    /// buckets, cups). The floor is closed, the top open unless a lid is asked for.
    Cavity
};

/// A shape the fluid particles cannot enter (or, for a cavity, cannot leave). The owner moves it by writing
/// its pose before each solver step; solvers sweep particles along with the motion between two steps. Several
/// solvers may share one collider.
class FluidCollider
{
public:
    Vector3 position;
    Quaternion rotation;
    bool isEnabled = true;
    /// Names the collider in contacts (the game tests the tag of the collider's object).
    std::string tag;
    /// Free for the owner, typically the object the collider is attached to.
    void* userData = nullptr;

    FluidCollider() = default;

    void SetBox(Vector3 halfExtents);
    void SetSphere(float radius);
    /// A capsule along local Y; height is the full length including both caps.
    void SetCapsule(float radius, float height);
    /// Outline points (x, z) in the local XZ plane, in order, closed implicitly; the walls span local y from
    /// bottom to top. Returns false (and logs an error, leaving the collider inert) for an unusable outline.
    bool SetCavity(const std::vector<Vector2>& outline, float bottom, float top, bool isTopClosed = false);

    FluidColliderShape Shape() const { return shape; }
    Vector3 HalfExtents() const { return halfExtents; }
    float Radius() const { return radius; }
    float Height() const { return height; }
    const std::vector<Vector2>& Outline() const { return outline; }
    float Bottom() const { return bottom; }
    float Top() const { return top; }
    bool IsTopClosed() const { return isTopClosed; }
    /// False when its last shape description was rejected.
    bool IsValid() const { return isValid; }
    /// A number of its own for every outline baked (a copy shares it, as it shares the outline); 0 before.
    uint32_t ShapeId() const { return shapeId; }

    /// Signed distance from a local point to a solid shape's surface (negative inside) and the outward
    /// normal.
    float SolidDistance(Vector3 local, Vector3& normal) const;
    /// Signed distance from (x, z) to the cavity outline in its plane, negative inside, with the gradient.
    float OutlineDistance(float x, float z, float& gradX, float& gradZ) const;
    /// The same, and the radius around (x, z) within which the distance stays exactly d + gradient . offset
    /// (the middle of one edge stays the nearest feature there); 0 where no such radius is known.
    float OutlineDistance(float x, float z, float& gradX, float& gradZ, float& flatRadius) const;
    /// Exact distance to the outline (used to bake the look-up grid, and by tests).
    float ExactOutlineDistance(float x, float z) const;
    /// Local bounding box of the shape.
    void LocalBounds(Vector3& min, Vector3& max) const;

private:
    struct BakedOutline;
    void BakeOutline();
    void ComputeOutline();
    float NearestOnEdges(const int* list, int count, float x, float z, float& gradX, float& gradZ,
                         float* flatRadius, float othersFrom) const;

    FluidColliderShape shape = FluidColliderShape::Sphere;
    Vector3 halfExtents{0.5f, 0.5f, 0.5f};
    float radius = 0.5f;
    float height = 2.0f;
    std::vector<Vector2> outline;
    float bottom = 0.0f;
    float top = 1.0f;
    bool isTopClosed = false;
    bool isValid = true;
    uint32_t shapeId = 0;
    // Signed distance grid over the outline's rectangle (plus a margin), sampled bilinearly: a mould outline
    // has dozens of edges and is looked up for every particle near it every iteration.
    // Near the outline each cell also lists the edges that can be nearest to a point in it, for an exact
    // distance there (interpolation rounds corners off, which would push resting particles).
    std::vector<float> grid;
    std::vector<int> cellEdgeStart, cellEdges;
    std::vector<float>
        cellOthers; // per cell with a list: distance from its centre to the nearest edge left out
    // Each edge as its start, its direction and the inverse of its squared length, so that finding the
    // nearest point on it needs no division.
    struct Edge
    {
        float x, z, dx, dz, invLength2, length;
    };
    std::vector<Edge> edges;
    std::vector<Vector2> edgeNormals, vertexNormals; // outward
    int gridX = 0, gridZ = 0;
    float gridMinX = 0, gridMinZ = 0, gridCell = 1, gridInvCell = 1;
};
} // namespace engine
