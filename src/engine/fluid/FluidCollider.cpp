/*
 * Describes the shapes that fluid particles collide with and answers signed distance queries in
 * the collider's local space, negative inside. Box, sphere and capsule are solved in closed form
 * by SolidDistance. A cavity is a polygon that SetCavity cleans, checks and bakes into a distance
 * grid plus edge lists for the cells near the walls. OutlineDistance then picks the cheapest
 * adequate source: the edge list near a wall, the interpolated grid farther off, or the full
 * polygon outside the grid. Baked data is shared through a small process-wide cache, so SetCavity
 * has to succeed before outline queries mean anything.
 */
#include "engine/fluid/FluidCollider.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <deque>
#include <mutex>

namespace engine
{
namespace
{
bool Finite(float v)
{
    return std::isfinite(v);
}
bool Finite(Vector3 v)
{
    return Finite(v.x) && Finite(v.y) && Finite(v.z);
}

constexpr int outlineGridCells = 128; // along the longer side of the outline's rectangle
constexpr int exactBandCells = 8;     // how far from the outline distances are exact
// Atomic so that outlines set on different threads still get different numbers. Counting starts at
// 1, which leaves 0 for a collider with no baked outline.
std::atomic<uint32_t> lastShapeId{0};

// Squared distance from p to the segment a-b, with the nearest point and its position t along the
// segment from 0 to 1. For a = (0, 0), b = (4, 0), p = (1, 3): t = 4 / 16 = 0.25, nearest = (1, 0)
// and the result is 9. The lower bound on the divisor keeps a zero-length segment from dividing by
// zero.
float SegmentDistance2(Vector2 a, Vector2 b, Vector2 p, Vector2& nearest, float& t)
{
    Vector2 ab = b - a;
    t = Maths::Clamp(Vector2::Dot(p - a, ab) / std::max(ab.SqrMagnitude(), 1e-20f), 0.0f, 1.0f);
    nearest = a + ab * t;
    return (p - nearest).SqrMagnitude();
}
} // namespace

// Takes half extents, not full sizes. Rejected input still switches the shape to a box, but with
// zero extents and isValid false. Zero itself is accepted.
void FluidCollider::SetBox(Vector3 extents)
{
    shape = FluidColliderShape::Box;
    isValid = Finite(extents) && extents.x >= 0 && extents.y >= 0 && extents.z >= 0;
    if (!isValid) Log::Error("FluidCollider: box half extents must be finite and not negative");
    halfExtents = isValid ? extents : Vector3::zero();
}

void FluidCollider::SetSphere(float r)
{
    shape = FluidColliderShape::Sphere;
    isValid = Finite(r) && r >= 0;
    if (!isValid) Log::Error("FluidCollider: sphere radius must be finite and not negative");
    radius = isValid ? r : 0.0f;
}

void FluidCollider::SetCapsule(float r, float h)
{
    shape = FluidColliderShape::Capsule;
    isValid = Finite(r) && Finite(h) && r >= 0 && h >= 0;
    if (!isValid) Log::Error("FluidCollider: capsule radius and height must be finite and not negative");
    radius = isValid ? r : 0.0f;
    // A height shorter than the two caps is raised to 2r, which makes the capsule a sphere: radius
    // 0.5 with height 0.6 is stored as height 1.
    height = isValid ? std::max(h, 2.0f * r) : 0.0f;
}

// Replaces the outline and bakes it. The order matters: points are cleaned first, the checks run
// on the cleaned outline, and baking needs the three or more points they ensure. Either winding is
// accepted.
bool FluidCollider::SetCavity(const std::vector<Vector2>& points, float bottom_, float top_,
                              bool isTopClosed_)
{
    shape = FluidColliderShape::Cavity;
    outline.clear();
    grid.clear();
    for (const Vector2& p : points)
    {
        if (!Finite(p.x) || !Finite(p.y))
        {
            outline.clear();
            break;
        }
        // Drops a point within 1e-6 of the one kept before it, since a zero-length edge has no
        // direction and so no normal.
        if (outline.empty() || (outline.back() - p).SqrMagnitude() > 1e-12f) outline.push_back(p);
    }
    // The outline closes by itself, so a last point that repeats the first would add a zero-length
    // closing edge.
    while (outline.size() > 1 && (outline.back() - outline.front()).SqrMagnitude() <= 1e-12f)
        outline.pop_back();
    // Shoelace sum, which is twice the signed area: a unit square gives 2 or -2 depending on its
    // winding. Points on one line give about 0 and are rejected.
    float area = 0;
    for (size_t i = 0; i < outline.size(); ++i)
    {
        const Vector2& a = outline[i];
        const Vector2& b = outline[(i + 1) % outline.size()];
        area += a.x * b.y - b.x * a.y;
    }
    isValid =
        outline.size() >= 3 && std::fabs(area) > 1e-10f && Finite(bottom_) && Finite(top_) && bottom_ < top_;
    if (!isValid)
    {
        Log::Error(
            "FluidCollider: a cavity needs at least three finite outline points enclosing an area and a "
            "bottom below its top");
        outline.clear();
        return false;
    }
    bottom = bottom_;
    top = top_;
    isTopClosed = isTopClosed_;
    BakeOutline();
    // Each successful call takes a new number, even when the outline came from the cache, so an
    // unchanged number means an unchanged outline.
    shapeId = ++lastShapeId;
    return true;
}

// Everything baked from an outline alone.
struct FluidCollider::BakedOutline
{
    // The first member is the key for the cache look-up. BakeOutline fills the struct by position,
    // so the order of the members here must match its list.
    std::vector<Vector2> outline;
    std::vector<float> grid;
    std::vector<int> cellEdgeStart, cellEdges;
    std::vector<float> cellOthers;
    std::vector<Edge> edges;
    std::vector<Vector2> edgeNormals, vertexNormals;
    int gridX, gridZ;
    float gridMinX, gridMinZ, gridCell, gridInvCell;
};

// Fills the baked members from the cache when the same outline was baked recently, otherwise
// computes and stores them. Points are compared in order, so the same polygon started from another
// corner is baked again. A new baked member has to be added to the struct, to the copy below and
// to the stored list, or a cache hit would leave it stale.
void FluidCollider::BakeOutline()
{
    // Every level load sets the same few mould outlines again; baking one costs more than its pour's frame.
    static std::mutex mutex;
    static std::deque<BakedOutline> recent;
    constexpr size_t kKept = 8;
    // The lock is held through the computation too, so a second thread that wants the same outline
    // waits and then finds it in the cache.
    std::lock_guard<std::mutex> lock(mutex);
    for (const BakedOutline& b : recent)
        if (b.outline == outline)
        {
            grid = b.grid;
            cellEdgeStart = b.cellEdgeStart;
            cellEdges = b.cellEdges;
            cellOthers = b.cellOthers;
            edges = b.edges;
            edgeNormals = b.edgeNormals;
            vertexNormals = b.vertexNormals;
            gridX = b.gridX;
            gridZ = b.gridZ;
            gridMinX = b.gridMinX;
            gridMinZ = b.gridMinZ;
            gridCell = b.gridCell;
            gridInvCell = b.gridInvCell;
            return;
        }
    ComputeOutline();
    // The entry stored earliest goes first; a hit does not renew an entry's place.
    if (recent.size() == kKept) recent.pop_front();
    recent.push_back({outline, grid, cellEdgeStart, cellEdges, cellOthers, edges, edgeNormals, vertexNormals,
                      gridX, gridZ, gridMinX, gridMinZ, gridCell, gridInvCell});
}

// Builds the sample grid, the outward normals and the per-cell edge lists from the cleaned
// outline. It indexes the first point without a check, so the outline must not be empty.
void FluidCollider::ComputeOutline()
{
    float minX = outline[0].x, maxX = minX, minZ = outline[0].y, maxZ = minZ;
    for (const Vector2& p : outline)
    {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minZ = std::min(minZ, p.y);
        maxZ = std::max(maxZ, p.y);
    }
    float extent = std::max(maxX - minX, maxZ - minZ);
    // The grid reaches a quarter of the longer side beyond the outline all round. For an outline 4
    // by 2 the margin is 1, the cell size 6 / 128 = 0.046875, and the grid 128 by 86 cells, the
    // 85.33 being rounded up.
    float margin = 0.25f * extent;
    gridMinX = minX - margin;
    gridMinZ = minZ - margin;
    gridCell = (extent + 2 * margin) / outlineGridCells;
    gridInvCell = 1.0f / gridCell;
    gridX = std::max(1, static_cast<int>(std::ceil((maxX - minX + 2 * margin) * gridInvCell)));
    gridZ = std::max(1, static_cast<int>(std::ceil((maxZ - minZ + 2 * margin) * gridInvCell)));
    // Samples sit on cell corners, so there is one more per row and column than there are cells:
    // 129 by 87 for 128 by 86.
    grid.resize(static_cast<size_t>(gridX + 1) * (gridZ + 1));
    for (int k = 0; k <= gridZ; ++k)
        for (int i = 0; i <= gridX; ++i)
            grid[static_cast<size_t>(k) * (gridX + 1) + i] =
                ExactOutlineDistance(gridMinX + i * gridCell, gridMinZ + k * gridCell);

    // Outward normals of the edges and, for points nearest a corner, of the vertices.
    const size_t n = outline.size();
    float area = 0;
    for (size_t i = 0; i < n; ++i)
        area += outline[i].x * outline[(i + 1) % n].y - outline[(i + 1) % n].x * outline[i].y;
    // Turning an edge (dx, dy) into (dy, -dx) points outward when the signed area is positive and
    // inward when it is negative, so this sign corrects it. In a square with positive area, the
    // bottom edge (1, 0) gives (0, -1), which leads out of it.
    const float side = area > 0 ? 1.0f : -1.0f;
    edgeNormals.resize(n);
    vertexNormals.resize(n);
    for (size_t i = 0; i < n; ++i)
    {
        Vector2 d = outline[(i + 1) % n] - outline[i];
        edgeNormals[i] = Vector2{d.y, -d.x}.Normalized() * side;
    }
    // Vertex i lies between edge i - 1 and edge i, and its normal is the direction halfway between
    // theirs. It settles the sign where the nearest point is a corner, where one edge's normal
    // alone could give the wrong side.
    for (size_t i = 0; i < n; ++i)
        vertexNormals[i] = (edgeNormals[(i + n - 1) % n] + edgeNormals[i]).Normalized();

    // Edge lists of the cells within the exact band: every edge that can be nearest to some point of the
    // cell. Farther out the walls only matter through the kernel's tail and interpolation is enough.
    const float diagonal = gridCell * 1.41421356f;
    edges.resize(n);
    for (size_t i = 0; i < n; ++i)
    {
        const Vector2 a = outline[i], d = outline[(i + 1) % n] - a;
        edges[i] = {a.x, a.y, d.x, d.y, 1.0f / std::max(d.SqrMagnitude(), 1e-20f), d.Magnitude()};
    }
    // Entry c is where cell c's edges begin in cellEdges and entry c + 1 where they end, hence the
    // one extra entry. Cells listing 0, 2 and 1 edges give starts 0, 0, 2, 3. This works because
    // the cells are visited in index order.
    cellEdgeStart.assign(static_cast<size_t>(gridX) * gridZ + 1, 0);
    cellOthers.assign(static_cast<size_t>(gridX) * gridZ, 0.0f);
    cellEdges.clear();
    std::vector<float> edgeDistance(n);
    std::vector<int> candidates;
    for (int k = 0; k < gridZ; ++k)
        for (int i = 0; i < gridX; ++i)
        {
            Vector2 centre{gridMinX + (i + 0.5f) * gridCell, gridMinZ + (k + 0.5f) * gridCell};
            float best = INFINITY;
            for (size_t e = 0; e < n; ++e)
            {
                Vector2 q;
                float t;
                edgeDistance[e] = std::sqrt(SegmentDistance2(outline[e], outline[(e + 1) % n], centre, q, t));
                best = std::min(best, edgeDistance[e]);
            }
            candidates.clear();
            float others = INFINITY;
            if (best <= exactBandCells * gridCell)
                for (size_t e = 0; e < n; ++e)
                {
                    // A point of the cell is at most half a diagonal from the centre, so moving
                    // there changes each distance by at most that much. The nearest edge can come
                    // closer by half a diagonal while a rival recedes by as much, so an edge
                    // beyond best plus a whole diagonal can never be nearest.
                    if (edgeDistance[e] <= best + diagonal)
                        candidates.push_back(static_cast<int>(e));
                    else
                        others = std::min(others, edgeDistance[e]);
                }
            // Stays infinite when no edge was left out, and also for cells outside the band, whose
            // lists are empty.
            cellOthers[static_cast<size_t>(k) * gridX + i] = others;
            // Exact in the whole band, not just near sharp corners: the interpolated field's gradient leans
            // along a curved wall, and that slant would push the particles resting against it.
            if (!candidates.empty()) cellEdges.insert(cellEdges.end(), candidates.begin(), candidates.end());
            cellEdgeStart[static_cast<size_t>(k) * gridX + i + 1] = static_cast<int>(cellEdges.size());
        }
}

// Signed distance and outward gradient from the listed edges alone, exact as long as the nearest
// edge is among them. othersFrom is a lower bound on the distance to the unlisted edges.
// flatRadius may be null and is written only when the nearest point is inside an edge, so the
// caller must set it to 0 beforehand.
float FluidCollider::NearestOnEdges(const int* list, int edgeCount, float x, float z, float& gradX,
                                    float& gradZ, float* flatRadius, float othersFrom) const
{
    float best = INFINITY, second = INFINITY, bestT = 0, awayX = 0, awayZ = 0;
    int bestEdge = 0;
    for (int k = 0; k < edgeCount; ++k)
    {
        const Edge& e = edges[static_cast<size_t>(list[k])];
        const float ux = x - e.x, uz = z - e.z;
        const float t = std::min(std::max((ux * e.dx + uz * e.dz) * e.invLength2, 0.0f), 1.0f);
        const float ax = ux - e.dx * t, az = uz - e.dz * t; // from the nearest point on the edge
        const float d2 = ax * ax + az * az;
        // Distances stay squared in the loop to avoid a root per edge. The runner-up is kept
        // because it limits how far the nearest edge stays the nearest.
        if (d2 < best)
            second = best, best = d2, bestEdge = list[k], bestT = t, awayX = ax, awayZ = az;
        else if (d2 < second)
            second = d2;
    }
    // Inside or out from the normal of the nearest feature: the edge, or the corner at either end.
    const size_t e = static_cast<size_t>(bestEdge);
    Vector2 normal = edgeNormals[e];
    if (bestT <= 0.0f) normal = vertexNormals[e];
    if (bestT >= 1.0f) normal = vertexNormals[(e + 1) % outline.size()];
    const float d = std::sqrt(best);
    // A point exactly on the outline counts as outside, with distance 0.
    const float sign = awayX * normal.x + awayZ * normal.y >= 0 ? 1.0f : -1.0f;
    if (bestT > 0.0f && bestT < 1.0f)
    {
        // Off the middle of an edge the distance grows along the edge's outward normal, on either side.
        gradX = normal.x;
        gradZ = normal.y;
        if (flatRadius)
        {
            // It stays so while the nearest point keeps off the edge's ends and no other edge can come
            // nearer: each distance changes by at most the distance moved.
            const float along = std::min(bestT, 1.0f - bestT) * edges[e].length;
            const float gap = std::min(std::sqrt(second), othersFrom) - d;
            *flatRadius = std::max(0.99f * std::min(along, 0.5f * gap), 0.0f);
        }
    }
    else if (d > 1e-7f)
    {
        // Near a corner the distance grows radially. The sign flips the vector for inside points,
        // so the gradient leads toward the outside from either side.
        const float s = sign / d;
        gradX = awayX * s;
        gradZ = awayZ * s;
    }
    else
    {
        // Practically on the corner the offset is too short to give a direction, so the corner's
        // normal stands in.
        gradX = normal.x;
        gradZ = normal.y;
    }
    return sign * d;
}

// Goes through the whole polygon for each query, taking the smallest distance to an edge and
// finding the side by counting crossings. It needs neither the grid nor the normals, which is why
// the grid can be baked from it. Without a usable outline it returns infinity.
float FluidCollider::ExactOutlineDistance(float x, float z) const
{
    if (outline.size() < 3) return INFINITY;
    float best = INFINITY;
    bool inside = false;
    size_t n = outline.size();
    for (size_t i = 0, j = n - 1; i < n; j = i++)
    {
        Vector2 a = outline[j], b = outline[i];
        Vector2 ab = b - a, ap = Vector2(x, z) - a;
        float t = Maths::Clamp(Vector2::Dot(ap, ab) / std::max(ab.SqrMagnitude(), 1e-20f), 0.0f, 1.0f);
        best = std::min(best, (ap - ab * t).SqrMagnitude());
        // Counts edges crossed by a ray toward +x; an odd number means inside. The first test also
        // ensures ab.y is not zero before the division, and treating the ends unevenly counts a
        // corner shared by two edges once when the ray passes through it.
        if ((a.y > z) != (b.y > z) && x < a.x + (z - a.y) * ab.x / ab.y) inside = !inside;
    }
    float d = std::sqrt(best);
    return inside ? -d : d;
}

float FluidCollider::OutlineDistance(float x, float z, float& gradX, float& gradZ) const
{
    float flat;
    return OutlineDistance(x, z, gradX, gradZ, flat);
}

// Chooses the method by where the point lies. flatRadius starts at 0 and stays there on the grid
// and whole-polygon paths, because neither knows a radius within which the distance is linear.
float FluidCollider::OutlineDistance(float x, float z, float& gradX, float& gradZ, float& flatRadius) const
{
    flatRadius = 0;
    float fx = (x - gridMinX) * gridInvCell, fz = (z - gridMinZ) * gridInvCell;
    // Written as a negated test so that NaN takes this branch too instead of being converted to a
    // cell index.
    if (!(fx >= 0 && fz >= 0 && fx < gridX && fz < gridZ))
    {
        // Far from the walls: exact (and rare, the solver only asks near the collider).
        const float e = 1e-3f * std::max(gridCell, 1e-6f);
        float d = ExactOutlineDistance(x, z);
        // Central differences over a thousandth of a cell each way. With the distance itself this
        // makes five passes over the polygon.
        gradX = (ExactOutlineDistance(x + e, z) - ExactOutlineDistance(x - e, z)) / (2 * e);
        gradZ = (ExactOutlineDistance(x, z + e) - ExactOutlineDistance(x, z - e)) / (2 * e);
        return d;
    }
    int i = static_cast<int>(fx), k = static_cast<int>(fz);
    const size_t cell = static_cast<size_t>(k) * gridX + i;
    const int first = cellEdgeStart[cell], last = cellEdgeStart[cell + 1];
    if (first < last)
    {
        // Edges left out of the list are at least this far from (x, z).
        const float cx = x - (gridMinX + (i + 0.5f) * gridCell), cz = z - (gridMinZ + (k + 0.5f) * gridCell);
        // The stored distance was measured from the cell's centre, so the offset from there is
        // subtracted to get a bound that holds at (x, z).
        const float others = cellOthers[cell] - std::sqrt(cx * cx + cz * cz);
        return NearestOnEdges(&cellEdges[static_cast<size_t>(first)], last - first, x, z, gradX, gradZ,
                              &flatRadius, others);
    }
    // Deep inside or well outside: interpolated, which is plenty there.
    float u = fx - i, w = fz - k;
    // Sample rows are gridX + 1 long while cell rows are gridX long, so the cell index above
    // cannot be reused here.
    const float* row0 = &grid[static_cast<size_t>(k) * (gridX + 1) + i];
    const float* row1 = row0 + (gridX + 1);
    float d00 = row0[0], d10 = row0[1], d01 = row1[0], d11 = row1[1];
    // Blends along x on both rows, then along z between them. Corners 1, 2 and 3, 4 with u = w =
    // 0.5 give a = 1.5, b = 3.5 and a result of 2.5. The gradient is the slope of this blend, so
    // its length need not be 1.
    float a = d00 + (d10 - d00) * u, b = d01 + (d11 - d01) * u;
    gradX = ((d10 - d00) * (1 - w) + (d11 - d01) * w) * gridInvCell;
    gradZ = (b - a) * gridInvCell;
    return a + (b - a) * w;
}

float FluidCollider::SolidDistance(Vector3 l, Vector3& normal) const
{
    switch (shape)
    {
    case FluidColliderShape::Sphere:
    {
        float m = l.Magnitude();
        // At the centre each direction is equally near, so up is an arbitrary but unit-length
        // choice.
        normal = m > 1e-9f ? l / m : Vector3::up();
        return m - radius;
    }
    case FluidColliderShape::Capsule:
    {
        // Half the length of the inner segment between the cap centres: height 2 and radius 0.5
        // give 0.5. The capsule is then a sphere around the nearest point of that segment.
        float half = std::max(height * 0.5f - radius, 0.0f);
        Vector3 v{l.x, l.y - Maths::Clamp(l.y, -half, half), l.z};
        float m = v.Magnitude();
        // On the axis the shortest way out is sideways, hence right rather than up.
        normal = m > 1e-9f ? v / m : Vector3::right();
        return m - radius;
    }
    case FluidColliderShape::Box:
    {
        // Signed distance past the face on each axis, using symmetry to treat one octant. For half
        // extents 1 and the point (2, 2, 0), q is (1, 1, -1); the negative part is dropped, the
        // distance is 1.414 and the normal (0.707, 0.707, 0).
        Vector3 q{std::fabs(l.x) - halfExtents.x, std::fabs(l.y) - halfExtents.y,
                  std::fabs(l.z) - halfExtents.z};
        if (q.x > 0 || q.y > 0 || q.z > 0)
        {
            Vector3 c{std::max(q.x, 0.0f), std::max(q.y, 0.0f), std::max(q.z, 0.0f)};
            float m = c.Magnitude();
            normal = Vector3{std::copysign(c.x, l.x), std::copysign(c.y, l.y), std::copysign(c.z, l.z)} / m;
            return m;
        }
        // Inside: leave through the nearest face.
        if (q.x >= q.y && q.x >= q.z)
        {
            normal = {std::copysign(1.0f, l.x), 0, 0};
            return q.x;
        }
        if (q.y >= q.z)
        {
            normal = {0, std::copysign(1.0f, l.y), 0};
            return q.y;
        }
        normal = {0, 0, std::copysign(1.0f, l.z)};
        return q.z;
    }
    // A cavity has no solid surface in this sense, so it reports infinity; its walls are queried
    // through OutlineDistance.
    case FluidColliderShape::Cavity:
        break;
    }
    normal = Vector3::up();
    return INFINITY;
}

void FluidCollider::LocalBounds(Vector3& min, Vector3& max) const
{
    switch (shape)
    {
    case FluidColliderShape::Box:
        min = -halfExtents;
        max = halfExtents;
        return;
    case FluidColliderShape::Sphere:
        min = Vector3::one() * -radius;
        max = Vector3::one() * radius;
        return;
    case FluidColliderShape::Capsule:
        min = {-radius, -height * 0.5f, -radius};
        max = {radius, height * 0.5f, radius};
        return;
    case FluidColliderShape::Cavity:
        // In x and z these are the grid's bounds, margin included, so they are wider than the
        // outline itself; in y they are exactly the wall's span.
        min = {gridMinX, bottom, gridMinZ};
        max = {gridMinX + gridX * gridCell, top, gridMinZ + gridZ * gridCell};
        return;
    }
}
} // namespace engine
