/*
 * Checks that a mesh survives being written as OBJ text and parsed again, and that faulty text is
 * refused. The round trip compares triangle corners and not vertex numbers, because parsing may
 * number the vertices differently. Small hand-written texts cover polygon faces and relative
 * indices. The faulty ones must give a null mesh and an error that says where the fault is.
 */
#include "engine/render/ObjMesh.h"

#include "engine/core/Log.h"
#include "engine/render/MeshBuilder.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(ObjMesh, WriteThenParseKeepsEverything)
{
    auto m = MeshBuilder::RoundedBox({1, 2, 1}, 0.2f, 3); // every vertex is used by a face
    std::vector<Color> colors(static_cast<size_t>(m->vertexCount()), Color(1, 0.5f, 0.25f, 1));
    m->SetColors(colors);
    // Taken as a copy before the split, because setting sub-mesh 0 below replaces the list it came
    // from, and the second half is still needed after that.
    std::vector<uint32_t> all = m->GetTriangles(0);
    m->SetSubMeshCount(2);
    // Thirty indices are ten whole triangles; a split that is not a multiple of three would be
    // refused.
    m->SetTriangles(std::vector<uint32_t>(all.begin(), all.begin() + 30), 0);
    m->SetTriangles(std::vector<uint32_t>(all.begin() + 30, all.end()), 1);

    auto back = ObjMesh::Parse(ObjMesh::Write(*m), "test");
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->vertexCount(), m->vertexCount());
    ASSERT_EQ(back->subMeshCount(), 2);
    EXPECT_EQ(back->GetTriangles(0).size(), 30u);
    // Corner by corner, every triangle carries the same data (vertices are renumbered by first use).
    for (int sub = 0; sub < 2; ++sub)
    {
        const auto& a = m->GetTriangles(sub);
        const auto& b = back->GetTriangles(sub);
        ASSERT_EQ(a.size(), b.size());
        for (size_t i = 0; i < a.size(); ++i)
        {
            // a[i] and b[i] are different numbers for the same corner, so each looks up its own
            // mesh. Comparing the indices directly would fail on a correct result.
            EXPECT_NEAR(Vector3::Distance(back->vertices()[b[i]], m->vertices()[a[i]]), 0, 1e-5);
            EXPECT_NEAR(Vector2::Distance(back->uv()[b[i]], m->uv()[a[i]]), 0, 1e-5);
            EXPECT_NEAR(Vector3::Distance(back->normals()[b[i]], m->normals()[a[i]]), 0, 1e-4);
            EXPECT_NEAR(back->colors()[b[i]].g, 0.5f, 1e-3);
        }
    }
}

TEST(ObjMesh, PolygonsFanAndNegativeIndicesCountBack)
{
    // Negative indices count back from the latest vertex: with four read, -4 is the first and -1
    // the last. The four-sided face is then split from its first corner into 0, 1, 2 and 0, 2, 3.
    auto m = ObjMesh::Parse("v 0 0 0\nv 0 1 0\nv 1 1 0\nv 1 0 0\nf -4 -3 -2 -1\n", "quad");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->GetTriangles(0), (std::vector<uint32_t>{0, 1, 2, 0, 2, 3}));
    ASSERT_EQ(m->normals().size(), 4u) << "normals are made when the file has none";
    // The square runs clockwise seen from -z, so the generated normal faces that way.
    EXPECT_NEAR(m->normals()[0].z, -1, 1e-6);
}

struct BadObj
{
    const char* text;
    const char* why;
};

class ObjMeshBad : public ::testing::TestWithParam<BadObj>
{
};

TEST_P(ObjMeshBad, IsRefusedWithTheLineNamed)
{
    Log::SetEcho(false);
    Log::Clear();
    EXPECT_EQ(ObjMesh::Parse(GetParam().text, "Meshes/Broken"), nullptr);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "Meshes/Broken line 2")) << GetParam().why;
}

INSTANTIATE_TEST_SUITE_P(Faults, ObjMeshBad,
                         ::testing::Values(BadObj{"v 0 0 0\nf 1 2 3\n", "index past the vertices"},
                                           BadObj{"v 0 0 0\nv 0 x 0\n", "not a number"},
                                           BadObj{"v 0 0 0\nf 1 1\n", "two corners"},
                                           BadObj{"v 0 0 0\nv 1 0\n", "two coordinates"},
                                           BadObj{"v 0 0 0\nf 1/5 1/5 1/5\n", "uv index past the uvs"}));
