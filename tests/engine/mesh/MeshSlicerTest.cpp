/*
 * Tests the plane cut on bare geometry, with no scene objects, and the queue that runs such cuts
 * as jobs. Small builders make closed boxes and spheres whose faces or seams repeat vertices, as
 * render meshes do. The cuts are then checked by properties that hold for any correct result: both
 * halves closed, volumes adding up, vertices on their own side and a cap facing outward. The last
 * test submits several jobs and drains them to check the order of delivery.
 */
#include "engine/mesh/MeshSlicer.h"

#include "engine/core/Quaternion.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace engine;

namespace
{
// A box with a vertex set per face (as rendering needs for flat normals), so seams are not shared.
MeshGeometry Box(Vector3 half)
{
    MeshGeometry m;
    m.subMeshes.resize(1);
    const Vector3 axes[3] = {Vector3::right(), Vector3::up(), Vector3::forward()};
    for (int a = 0; a < 3; ++a)
        for (float s : {-1.0f, 1.0f})
        {
            Vector3 n = axes[a] * s;
            Vector3 u = axes[(a + 1) % 3], v = axes[(a + 2) % 3];
            // The axes u, v and n follow each other in a cycle, so on a negative face u and v must
            // change places. Without the swap three faces would wind the other way, and the signed
            // volume would come out wrong.
            if (s < 0) std::swap(u, v);
            Vector3 c = Vector3::Scale(n, half);
            Vector3 du = Vector3::Scale(u, half), dv = Vector3::Scale(v, half);
            // Read before the four corners are added, so it is the index of the face's first
            // vertex: 0 for the first face, 20 for the sixth.
            uint32_t base = static_cast<uint32_t>(m.positions.size());
            for (Vector3 p : {c - du - dv, c + du - dv, c + du + dv, c - du + dv})
            {
                m.positions.push_back(p);
                m.normals.push_back(n);
                m.uvs.push_back({0, 0});
            }
            m.subMeshes[0].insert(m.subMeshes[0].end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        }
    return m;
}

// Builds a grid of rings + 1 rows by segments + 1 columns, so Sphere(1, 8, 12) has 9 * 13 = 117
// vertices. The seam and the poles hold several vertices at one place, so the mesh counts as
// closed only when vertices are matched by position. No uvs are filled in.
MeshGeometry Sphere(float r, int rings, int segments)
{
    MeshGeometry m;
    m.subMeshes.resize(1);
    for (int i = 0; i <= rings; ++i)
        for (int j = 0; j <= segments; ++j) // the last column repeats the first: a uv seam
        {
            // PI comes first in each product, so the divisions are done in floating point and not
            // between integers.
            float th = Maths::PI * i / rings, ph = 2 * Maths::PI * j / segments;
            Vector3 p{r * std::sin(th) * std::cos(ph), r * std::cos(th), r * std::sin(th) * std::sin(ph)};
            m.positions.push_back(p);
            m.normals.push_back(p.Normalized());
        }
    auto at = [&](int i, int j) { return static_cast<uint32_t>(i * (segments + 1) + j); };
    for (int i = 0; i < rings; ++i)
        for (int j = 0; j < segments; ++j)
        {
            // In the first row the upper two corners both sit on the pole, so this triangle would
            // have no area and is skipped. The condition below does the same for the other
            // triangle at the opposite pole.
            if (i > 0) m.subMeshes[0].insert(m.subMeshes[0].end(), {at(i, j), at(i, j + 1), at(i + 1, j)});
            if (i < rings - 1)
                m.subMeshes[0].insert(m.subMeshes[0].end(), {at(i, j + 1), at(i + 1, j + 1), at(i + 1, j)});
        }
    return m;
}
} // namespace

TEST(MeshSlicer, ClosedMeshesCutIntoClosedHalvesOfTheSameVolume)
{
    struct Case
    {
        const char* name;
        MeshGeometry mesh;
        Plane plane;
    };
    // Two cases put vertices exactly on the plane, where the side test gives zero. The plane
    // through the edges holds the box corners (1, -1) and (-1, 1) in x and y, and the plane z = 0
    // holds the sphere's seam column.
    const Case cases[] = {
        {"box middle", Box({1, 2, 3}), Plane::FromPointNormal({0, 0, 0}, {0, 1, 0})},
        {"box oblique", Box({1, 2, 3}), Plane::FromPointNormal({0.3f, -0.5f, 0.2f}, {1, 2, -0.5f})},
        {"box through edges", Box({1, 1, 1}), Plane::FromPointNormal({0, 0, 0}, {1, 1, 0})},
        {"sphere off centre", Sphere(1.5f, 24, 32), Plane::FromPointNormal({0, 0.4f, 0}, {0.2f, 1, 0.1f})},
        {"sphere through seam", Sphere(1.0f, 16, 24), Plane::FromPointNormal({0, 0, 0}, {0, 0, 1})},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.mesh.IsClosed());
        // May be negative, depending on the winding, so later checks compare signs with it and
        // take its absolute value for the allowance.
        float whole = c.mesh.SignedVolume();
        SliceResult r = MeshSlicer::Slice(c.mesh, c.plane);
        ASSERT_TRUE(r.cut);
        EXPECT_TRUE(r.positive.IsClosed());
        EXPECT_TRUE(r.negative.IsClosed());
        float vp = r.positive.SignedVolume(), vn = r.negative.SignedVolume();
        // A positive product means the part has the same sign as the whole, so cutting did not
        // turn the triangles inside out.
        EXPECT_GT(vp * whole, 0.0f);
        EXPECT_GT(vn * whole, 0.0f);
        EXPECT_NEAR(vp + vn, whole, std::fabs(whole) * 1e-3f);
        // The cut face is its own, last sub-mesh, facing away from its part.
        ASSERT_EQ(r.positive.subMeshes.size(), c.mesh.subMeshes.size() + 1);
        ASSERT_FALSE(r.positive.subMeshes.back().empty());
        Vector3 capNormal = r.positive.normals[r.positive.subMeshes.back()[0]];
        // The positive part lies where the plane normal points, so a cap facing out of that part
        // points straight against the normal, and the dot product is -1.
        EXPECT_NEAR(Vector3::Dot(capNormal, c.plane.normal), -1.0f, 1e-4f);
        for (Vector3 p : r.positive.positions)
            EXPECT_GE(c.plane.SignedDistance(p), -1e-3f);
        for (Vector3 p : r.negative.positions)
            EXPECT_LE(c.plane.SignedDistance(p), 1e-3f);
    }
}

TEST(MeshSlicer, BoxHalvesHaveTheExpectedVolumes)
{
    // The box reaches from y = -1 to 1. Cutting at 0.5 leaves 0.5 of 2 units above, a quarter, and
    // 1.5 below, three quarters. Dividing by the whole also removes the winding's sign.
    SliceResult r = MeshSlicer::Slice(Box({1, 1, 1}), Plane::FromPointNormal({0, 0.5f, 0}, {0, 1, 0}));
    float whole = Box({1, 1, 1}).SignedVolume();
    EXPECT_NEAR(r.positive.SignedVolume() / whole, 0.25f, 1e-4f);
    EXPECT_NEAR(r.negative.SignedVolume() / whole, 0.75f, 1e-4f);
}

TEST(MeshSlicer, PlaneThatMissesLeavesTheMeshWhole)
{
    // The third plane only touches the top face at y = 1, and that counts as a miss too. On a miss
    // both results are empty, so a caller has to go on using its own mesh.
    for (Plane p :
         {Plane::FromPointNormal({0, 5, 0}, {0, 1, 0}), Plane::FromPointNormal({0, -5, 0}, {0, 1, 0}),
          Plane::FromPointNormal({0, 1, 0}, {0, 1, 0})})
    {
        SliceResult r = MeshSlicer::Slice(Box({1, 1, 1}), p);
        EXPECT_FALSE(r.cut);
        EXPECT_TRUE(r.positive.positions.empty());
        EXPECT_TRUE(r.negative.positions.empty());
    }
}

TEST(MeshSlicer, ConcaveOutlineIsFilledWithoutSpill)
{
    // An L-shaped prism: its cross-section is concave, so a fan from one point would spill outside.
    MeshGeometry l;
    l.subMeshes.resize(1);
    const Vector2 outline[] = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
    const int n = 6;
    for (float z : {0.0f, 1.0f})
        for (Vector2 p : outline)
            l.positions.push_back({p.x, p.y, z});
    auto& t = l.subMeshes[0];
    for (uint32_t i = 0; i < n; ++i)
    {
        // The remainder joins the last side to the first: for i = 5, j is 0 and the wall uses
        // vertices 5, 0, 6 and 11. Indices from n upward are the same outline at z = 1.
        uint32_t j = (i + 1) % n;
        t.insert(t.end(), {i, j, j + n, i, j + n, i + n});
    }
    for (uint32_t i = 1; i + 1 < n; ++i) // end caps: the outline is star-shaped from vertex 0
    {
        // The two ends list their corners in opposite order, so that both face outward.
        t.insert(t.end(), {0, i + 1, i});
        t.insert(t.end(), {n, n + i, n + i + 1});
    }
    ASSERT_TRUE(l.IsClosed());
    SliceResult r = MeshSlicer::Slice(l, Plane::FromPointNormal({0, 0, 0.5f}, {0, 0, 1}));
    ASSERT_TRUE(r.cut);
    EXPECT_TRUE(r.positive.IsClosed());
    EXPECT_NEAR(r.positive.SignedVolume() + r.negative.SignedVolume(), l.SignedVolume(), 1e-4f);
    // The outline covers 2 * 1 + 1 * 1 = 3 square units, and half the height of 1 gives a volume
    // of 1.5.
    EXPECT_NEAR(std::fabs(r.positive.SignedVolume()), 1.5f, 1e-4f);
}

TEST(SliceJobs, DeliversResultsInSubmissionOrder)
{
    SliceJobs jobs;
    std::vector<int> order;
    // The ids are deliberately out of numeric order, so delivery sorted by id would give 3, 7, 9
    // and fail.
    for (int id : {7, 3, 9})
        jobs.Submit(id, Sphere(1, 8, 12), Plane::FromPointNormal({0, 0, 0}, {0, 1, 0}), true,
                    [&](int sliceId, SliceResult& r)
                    {
                        EXPECT_TRUE(r.cut);
                        order.push_back(sliceId);
                    });
    // Runs the outstanding callbacks before order is read, and leaves none that could write to it
    // later.
    jobs.Drain();
    EXPECT_EQ(order, (std::vector<int>{7, 3, 9}));
    EXPECT_EQ(jobs.Pending(), 0u);
}
