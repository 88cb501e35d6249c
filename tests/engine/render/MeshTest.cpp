/*
 * Checks the generated shapes and the rules a mesh keeps about its own data. Each shape is built,
 * turned into plain geometry, and measured for closedness, volume and the direction of its
 * normals, which together catch holes, wrong winding and folded surfaces. The outline helpers
 * supply concave input for extrusion, and their signed area gives the expected volume. The later
 * tests feed a mesh wrong indices and split sub-meshes, to show that refused data leaves the
 * earlier data in place.
 */
#include "engine/render/Mesh.h"

#include "engine/core/Log.h"
#include "engine/render/MeshBuilder.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>

using namespace engine;

namespace
{
struct ShapeCase
{
    const char* name;
    std::function<std::shared_ptr<Mesh>()> make;
    float volume; // expected, within the tolerance of the tessellation
    // A fraction of the expected volume and not an absolute amount: 0.02 on a volume of 6 would
    // allow 0.12 either way.
    float tolerance;
};

std::vector<Vector2> Star()
{
    std::vector<Vector2> s;
    for (int i = 0; i < 10; ++i)
    {
        // Starts at the top and turns 36 degrees a step. Even points lie on the outer radius and
        // odd ones on the inner, so point 0 is (0, 0.62) and point 1 sits at 126 degrees on radius
        // 0.3. Every second corner is therefore concave.
        float a = Maths::PI * 0.5f + Maths::PI * static_cast<float>(i) / 5;
        float r = i % 2 ? 0.3f : 0.62f;
        s.push_back({std::cos(a) * r, std::sin(a) * r});
    }
    return s;
}
/// A heart whose bottom is a needle-thin spike: a bevel must not fold its two sides through each other.
std::vector<Vector2> Heart()
{
    std::vector<Vector2> h;
    for (int i = 0; i < 64; ++i)
    {
        // At t = 0 the outline is in the notch, y = 7.5 / 34 = 0.22. Halfway round, at i = 32, it
        // reaches the spike, y = -14.5 / 34 = -0.43. Cubing the sine keeps its sign, so the left
        // half gets negative x. The end point is not repeated, since i stops at 63.
        float t = 2 * Maths::PI * static_cast<float>(i) / 64;
        h.push_back(
            {16 * std::pow(std::sin(t), 3.0f) / 34,
             (13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t) + 2.5f) / 34});
    }
    return h;
}
} // namespace

class MeshShapes : public ::testing::TestWithParam<ShapeCase>
{
};

TEST_P(MeshShapes, AreClosedFaceOutwardsAndHoldTheirVolume)
{
    Log::SetEcho(false);
    auto m = GetParam().make();
    ASSERT_GT(m->vertexCount(), 0);
    MeshGeometry g = m->ToGeometry();
    EXPECT_TRUE(g.IsClosed(1e-4f)) << "no holes or open seams";
    // The signed volume turns negative if the whole surface is wound inwards, so this one
    // comparison checks both size and winding.
    EXPECT_NEAR(g.SignedVolume(), GetParam().volume, GetParam().volume * GetParam().tolerance)
        << "a positive volume means every face is wound to face outwards";
    ASSERT_EQ(m->normals().size(), m->vertices().size());
    ASSERT_EQ(m->uv().size(), m->vertices().size());
    // Normals point away from the inside: compare with the face each vertex belongs to.
    const auto& t = m->GetTriangles(0);
    // Counts corners whose normal points against their face. The face direction comes from the
    // winding, which the volume check has already tied to the outside. A triangle with no area
    // gives a zero vector and is not counted.
    int against = 0;
    for (size_t i = 0; i + 2 < t.size(); i += 3)
    {
        Vector3 f = Vector3::Cross(m->vertices()[t[i + 1]] - m->vertices()[t[i]],
                                   m->vertices()[t[i + 2]] - m->vertices()[t[i]]);
        for (int k = 0; k < 3; ++k)
            against += Vector3::Dot(f, m->normals()[t[i + static_cast<size_t>(k)]]) < 0;
    }
    EXPECT_EQ(against, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Builders, MeshShapes,
    ::testing::Values(
        ShapeCase{"box",
                  [] {
                      return MeshBuilder::Box({1, 2, 3});
                  },
                  6.0f, 1e-4f},
        ShapeCase{"sphere", [] { return MeshBuilder::Sphere(0.5f, 48, 32); }, 4.0f / 3 * Maths::PI * 0.125f,
                  0.02f},
        ShapeCase{"capsule", [] { return MeshBuilder::Capsule(0.5f, 2, 48, 16); },
                  Maths::PI * 0.25f * 1 + 4.0f / 3 * Maths::PI * 0.125f, 0.02f},
        ShapeCase{"roundedBox",
                  [] {
                      // With radius 0.2, the eight corners together lose a cube of side 0.4 less a
                      // sphere, about 0.030. Each of the twelve edges, 0.6 long between the
                      // corners, loses a square less a quarter circle, about 0.062 in all. That
                      // leaves close to 0.908.
                      return MeshBuilder::RoundedBox({1, 1, 1}, 0.2f, 6);
                  },
                  // cube minus the corners and edges the rounding takes away
                  1 - (8 - 4.0f / 3 * Maths::PI) * 0.008f - (12 * 0.6f * (0.04f - Maths::PI * 0.01f)), 0.01f},
        ShapeCase{"latheCylinder",
                  [] {
                      // The profile is given as radius and height. It starts and ends on the axis,
                      // at radius 0, so that the turned surface has both caps and is closed.
                      // Radius 1 and height 2 give a volume of 2 pi.
                      return MeshBuilder::Lathe({{0, 0}, {1, 0}, {1, 2}, {0, 2}}, 64);
                  },
                  Maths::PI * 2, 0.01f},
        ShapeCase{"extrudedStar", [] { return MeshBuilder::Extrude(Star(), 0.3f, 0.0f); },
                  std::fabs(MeshBuilder::SignedArea(Star())) * 0.3f, 1e-3f},
        ShapeCase{"bevelledStar", [] { return MeshBuilder::Extrude(Star(), 0.3f, 0.05f, 3); },
                  std::fabs(MeshBuilder::SignedArea(Star())) * 0.3f, 0.25f},
        ShapeCase{"bevelledHeart", [] { return MeshBuilder::Extrude(Heart(), 0.3f, 0.04f, 3); },
                  std::fabs(MeshBuilder::SignedArea(Heart())) * 0.3f, 0.2f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MeshBuilderTriangulate, ConcaveOutlinesKeepTheirArea)
{
    // An L shape: a 2 by 2 square without one 1 by 1 corner, so its area is 3. The corner at (1,
    // 1) is concave, and a plain fan from an arbitrary corner could cover ground outside the
    // outline.
    std::vector<Vector2> ell{{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
    for (bool reversed : {false, true})
    {
        std::vector<Vector2> poly = ell;
        // Both winding directions must work, as an outline may arrive either way round.
        if (reversed) std::reverse(poly.begin(), poly.end());
        std::vector<uint32_t> tri = MeshBuilder::Triangulate(poly);
        // A simple polygon of n corners splits into n - 2 triangles: 6 corners give 4 triangles,
        // or 12 indices.
        ASSERT_EQ(tri.size(), 12u);
        float area = 0;
        for (size_t i = 0; i < tri.size(); i += 3)
            area += std::fabs(MeshBuilder::SignedArea({poly[tri[i]], poly[tri[i + 1]], poly[tri[i + 2]]}));
        EXPECT_NEAR(area, 3.0f, 1e-5);
    }
}

TEST(MeshData, RefusesBadTrianglesAndKeepsWhatItHad)
{
    Log::SetEcho(false);
    Log::Clear();
    Mesh m;
    m.name = "Test";
    m.SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
    EXPECT_TRUE(m.SetTriangles(std::vector<int>{0, 1, 2}));
    // The bad lists fail for different reasons: an index equal to the vertex count, a length that
    // is not a multiple of three, and a negative index. Each refusal logs one error, which the
    // count of four below relies on, together with the missing sub-mesh.
    EXPECT_FALSE(m.SetTriangles(std::vector<int>{0, 1, 3}));
    EXPECT_FALSE(m.SetTriangles(std::vector<int>{0, 1}));
    EXPECT_FALSE(m.SetTriangles(std::vector<int>{0, -1, 2}));
    EXPECT_FALSE(m.SetTriangles(std::vector<int>{0, 1, 2}, 3)) << "no such sub-mesh";
    // The first, valid triangle is still there, so a list is checked before it replaces the old
    // one.
    EXPECT_EQ(m.GetTriangles(0).size(), 3u);
    EXPECT_EQ(Log::Count(LogLevel::Error), 4);
    EXPECT_FALSE(m.SetNormals({{0, 0, 1}})) << "one normal for three vertices";
    EXPECT_TRUE(m.normals().empty());
}

TEST(MeshData, NormalsFollowTheWindingAndSubMeshesStaySeparate)
{
    Mesh m;
    // Clockwise seen from -Z: faces the camera that looks along +Z.
    m.SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 0, 1}, {0, 1, 1}, {1, 0, 1}});
    m.SetSubMeshCount(2);
    m.SetTriangles(std::vector<int>{0, 1, 2}, 0);
    // The second triangle lists its corners the other way round, so it must face +z while the
    // first faces -z. The two share no vertices, so their normals are not averaged together.
    m.SetTriangles(std::vector<int>{3, 5, 4}, 1);
    m.RecalculateNormals();
    // The edges (0, 1, 0) and (1, 0, 0) have the cross product (0, 0, -1).
    EXPECT_NEAR(m.normals()[0].z, -1, 1e-6);
    EXPECT_NEAR(m.normals()[3].z, 1, 1e-6);
    EXPECT_EQ(m.triangles().size(), 6u);
    EXPECT_EQ(m.bounds().size(), Vector3(1, 1, 1));
    MeshGeometry g = m.ToGeometry();
    Mesh copy;
    ASSERT_TRUE(copy.SetGeometry(g));
    EXPECT_EQ(copy.subMeshCount(), 2);
    EXPECT_EQ(copy.GetTriangles(1), m.GetTriangles(1));
    // Index 99 is past the six vertices. SetGeometry has to check the indices as well, since
    // geometry can be edited outside a mesh.
    g.subMeshes[0][0] = 99;
    EXPECT_FALSE(copy.SetGeometry(g));
}
