/*
 * Builds tubes from way-point objects and checks the resulting path, rings, indices, colours and
 * exported text against numbers worked out by hand. The tube tests start from the fixture's
 * Tube(), which has already rebuilt the mesh once; a test then changes fields and has to call
 * Refresh again, or step the engine with automatic refresh on, before the mesh reflects them.
 * Vertices are read ring after ring, with a ring's path point taken from subpaths at the same
 * index. The text export is tested apart from the tube, on small meshes made by hand.
 */
#include "streams/TolmCurvedLine3D.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

#include <clocale>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <locale>
#include <sstream>
#include <vector>

using namespace engine;

namespace
{
// Overrides the decimal point alone, so digit grouping keeps the standard facet's default of none
// and a comma in the output can come from nothing but a decimal point.
struct CommaPoint : std::numpunct<char>
{
    char do_decimal_point() const override { return ','; }
};

class TubeTest : public ::testing::Test
{
protected:
    // The log is reached without an object, so entries could carry over from an earlier test;
    // clearing it lets a test count errors exactly.
    void SetUp() override
    {
        Log::SetEcho(false);
        Log::Clear();
    }
    void TearDown() override { Log::SetEcho(true); }

    /// A tube over way points at the given world positions; nothing rounded unless asked.
    TolmCurvedLine3D* Tube(const std::vector<Vector3>& at, int precision = 0)
    {
        GameObject* go = GameObject::Create("Tube");
        auto* tube = go->AddComponent<TolmCurvedLine3D>();
        // Precision is the number of rounding passes: 0 leaves the path at the way points, which
        // puts ring j exactly at way point j in most tests here.
        tube->precision = precision;
        // With automatic refresh off, the mesh changes when a test calls Refresh and not behind
        // its back during an engine step.
        tube->auto_refresh_playmode = false;
        for (size_t i = 0; i < at.size(); ++i)
        {
            GameObject* wp = GameObject::Create("Waypoint" + std::to_string(i));
            wp->transform()->SetPosition(at[i]);
            tube->paths.push_back(wp->transform());
        }
        tube->Refresh();
        return tube;
    }
    // Gives count points from the origin along +x, so count - 1 steps: Line(11, 0.1f) runs from 0
    // to 1.
    static std::vector<Vector3> Line(int count, float step)
    {
        std::vector<Vector3> v;
        for (int i = 0; i < count; ++i)
            v.push_back({step * static_cast<float>(i), 0, 0});
        return v;
    }
    static const Mesh& MeshOf(TolmCurvedLine3D* t) { return *t->mesh->sharedMesh; }
    /// Distance of ring j's vertex l from the ring's path point (identity transform).
    static float RingRadius(TolmCurvedLine3D* t, int j, int l)
    {
        // A ring stores one vertex more than it has points, because the seam vertex repeats the
        // first; ring j therefore starts at j * R, not at j * numberOfPoints.
        int R = t->numberOfPoints + 1;
        return Vector3::Distance(MeshOf(t).vertices()[static_cast<size_t>(j * R + l)],
                                 t->subpaths[static_cast<size_t>(j)]);
    }

    // Constructed with the fixture, so it exists before SetUp and before a test body creates its
    // first object.
    Engine engine;
};
} // namespace

// Turning by angle a about x takes (0, 0, 1) to (0, -sin a, cos a), so 90 degrees gives -y. The
// twist test below relies on this same direction.
TEST(TubeTurn, ATurnOfNinetyDegreesAboutXTakesForwardToDown)
{
    // The ring's angle turns the side vector the way every rotation in the game turns.
    Vector3 d = Quaternion::AngleAxis(90, {1, 0, 0}) * Vector3{0, 0, 1};
    EXPECT_NEAR(d.x, 0, 1e-6f);
    EXPECT_NEAR(d.y, -1, 1e-6f);
    EXPECT_NEAR(d.z, 0, 1e-6f);
}

TEST_F(TubeTest, RoundingDoublesThePointsEveryPassAndKeepsTheEnds)
{
    // Two points doubled in four passes make 2 * 2^4 = 32. A pass cuts corners at a quarter and
    // three quarters of a stretch, so 0 and 4 first become 0, 1, 3, 4 and the next pass puts the
    // second point at 0.25.
    TolmCurvedLine3D* t = Tube({{0, 0, 0}, {4, 0, 0}}, 4);
    ASSERT_EQ(t->subpaths.size(), 32u);
    EXPECT_EQ(t->subpaths.front(), (Vector3{0, 0, 0}));
    EXPECT_EQ(t->subpaths.back(), (Vector3{4, 0, 0}));
    EXPECT_FLOAT_EQ(t->subpaths[1].x, 4 * 0.25f * 0.25f * 0.25f * 0.25f)
        << "a quarter of a quarter, four times";
    EXPECT_EQ(t->GetOriginalPath().size(), 2u);
}

TEST_F(TubeTest, SkippingTheExtremitiesNeedsMoreThanThreeWayPoints)
{
    struct Case
    {
        int wayPoints;
        size_t expected;
    };
    // Four passes turn a way point into 16 path points. Skipping removes two way points' worth: 64
    // - 32 = 32 for four of them, while three keep all 48.
    for (Case c : {Case{3, 3 * 16}, Case{4, 4 * 16 - 2 * 16}, Case{6, 6 * 16 - 2 * 16}})
    {
        std::vector<Vector3> at;
        // The zigzag in y gives the path real corners instead of a straight line.
        for (int i = 0; i < c.wayPoints; ++i)
            at.push_back({static_cast<float>(i), static_cast<float>(i % 2), 0});
        TolmCurvedLine3D* t = Tube(at, 4);
        t->skip_extremities = true;
        // Recomputing the path is enough here, as the test reads subpaths and not the mesh.
        t->CalculateCurvedPath();
        EXPECT_EQ(t->subpaths.size(), c.expected) << c.wayPoints << " way points";
    }
}

TEST_F(TubeTest, TheDrawnLengthLimitsTheRingsButNotTheTotalDistance)
{
    // Rounded once: points at 0, 2.5, 7.5 and 10.
    struct Case
    {
        float maxLength;
        int rings;
    };
    // The expected counts fit one rule: a ring is drawn if the step leaving it ends within the
    // drawn length. The steps end at 2.5, 7.5 and 10, so 8 gives two rings, and exactly 2.5 still
    // gives one. Lengths up to 0.01 mean no limit, whereas 0.02 is a real limit that no step fits
    // into.
    for (Case c : {Case{0, 3}, Case{0.005f, 3}, Case{0.01f, 3}, Case{0.02f, 0}, Case{8, 2}, Case{2.5f, 1}})
    {
        TolmCurvedLine3D* t = Tube({{0, 0, 0}, {10, 0, 0}}, 1);
        t->max_length = c.maxLength;
        t->Refresh();
        SCOPED_TRACE(c.maxLength);
        EXPECT_FLOAT_EQ(t->TotalDistance(), 10);
        // A lone ring cannot be joined to another, so it is reported as 0 rings.
        EXPECT_EQ(t->RingCount(), c.rings > 1 ? c.rings : 0);
        if (c.rings > 1)
            EXPECT_EQ(MeshOf(t).vertexCount(), TolmCurvedLine3D::MAX_VERTICE_NUM);
        else
            EXPECT_EQ(MeshOf(t).vertexCount(), 0) << "fewer than two rings draw nothing";
        // The end is the path point of the last ring, not the end of the path: 7.5 for the
        // unlimited tube, 2.5 for length 8. With one ring or none it is the first path point.
        Vector3 expectedEnd = t->subpaths[static_cast<size_t>(c.rings >= 1 ? c.rings - 1 : 0)];
        EXPECT_EQ(t->EndPosition(), expectedEnd);
    }
}

TEST_F(TubeTest, TheEndCapNarrowsTheLastStretchToAPoint)
{
    // Way points every 0.1 along x: rings at 0 ... 0.9, drawn length 1.
    struct Case
    {
        float cap;
        std::vector<float> radii; // rings 6 ... 9
    };
    // The radius shrinks with the distance left to the drawn end, divided by the cap length and
    // held at 1. For a cap of 0.32, ring 7 has 0.3 / 0.32 = 0.9375 and ring 9 has 0.1 / 0.32 =
    // 0.3125, while ring 6, with 0.4 left, stays full. A cap of 0 switches the narrowing off.
    for (const Case& c : {Case{0.32f, {1, 0.9375f, 0.625f, 0.3125f}}, Case{0, {1, 1, 1, 1}}})
    {
        TolmCurvedLine3D* t = Tube(Line(11, 0.1f));
        t->endCapLength = c.cap;
        t->Refresh();
        ASSERT_EQ(t->RingCount(), 10);
        for (int j = 6; j < 10; ++j)
            for (int l : {0, 3, 7})
                EXPECT_NEAR(RingRadius(t, j, l), c.radii[static_cast<size_t>(j - 6)], 1e-4f)
                    << "cap " << c.cap << " ring " << j;
    }
}

TEST_F(TubeTest, TheStartCapGrowsFromAPoint)
{
    TolmCurvedLine3D* t = Tube(Line(11, 0.1f));
    // Here the radius is the distance from the start over the cap length: ring 2 at 0.2 gives 0.2
    // / 0.4 = 0.5, and ring 5 at 0.5 is past the cap and full size.
    t->startCapLength = 0.4f;
    t->Refresh();
    EXPECT_NEAR(RingRadius(t, 0, 2), 0, 1e-5f);
    EXPECT_NEAR(RingRadius(t, 2, 2), 0.5f, 1e-4f);
    EXPECT_NEAR(RingRadius(t, 5, 2), 1, 1e-4f);
}

TEST_F(TubeTest, TwistTurnsEachRingAboutThePath)
{
    // Along +x the side is (0, 0, 1); a quarter turn per ring takes ring 1's first vertex to -y.
    TolmCurvedLine3D* t = Tube(Line(4, 1));
    t->spiralAngleDelta = 90;
    t->Refresh();
    const auto& v = MeshOf(t).vertices();
    const int R = t->numberOfPoints + 1;
    // Guards the literal 10 used below for the seam vertex, which is right only for a ring of ten
    // points plus the seam.
    ASSERT_EQ(R, 11);
    EXPECT_NEAR(v[0].z, 1, 1e-5f);
    EXPECT_NEAR(v[0].y, 0, 1e-5f);
    EXPECT_NEAR(v[static_cast<size_t>(R)].y, -1, 1e-5f);
    EXPECT_NEAR(v[static_cast<size_t>(R)].z, 0, 1e-5f);
    // Ring 2 has turned twice, 180 degrees in all, so its first vertex lies opposite that of ring
    // 0.
    EXPECT_NEAR(v[static_cast<size_t>(2 * R)].z, -1, 1e-5f);
    // The seam vertex closes the ring on the first one.
    EXPECT_NEAR(Vector3::Distance(v[static_cast<size_t>(R + 10)], v[static_cast<size_t>(R)]), 0, 1e-5f);
    EXPECT_FLOAT_EQ(MeshOf(t).uv()[static_cast<size_t>(R)].y, 0.25f);
}

TEST_F(TubeTest, TheProfileRepeatsAroundTheRing)
{
    TolmCurvedLine3D* t = Tube(Line(3, 1));
    // Two profile points repeated three times make six points round the ring. Their radii are 1
    // and 0.5 in turn, and l = 6 is the seam, which repeats point 0 and so is even as well.
    t->points = {{0, 1, 0}, {0.5f, 0, 0}};
    t->frequency = 3;
    t->Refresh();
    // Nothing here sets numberOfPoints; the rebuild derives it from the profile size times the
    // frequency.
    ASSERT_EQ(t->numberOfPoints, 6);
    for (int l = 0; l <= 6; ++l)
        EXPECT_NEAR(RingRadius(t, 0, l), l % 2 == 0 ? 1.0f : 0.5f, 1e-5f) << l;
}

TEST_F(TubeTest, UnwrittenSlotsAndTheRestOfTheBuffersAreDegenerate)
{
    TolmCurvedLine3D* t = Tube(Line(4, 1)); // rings at 0, 1, 2
    const Mesh& m = MeshOf(t);
    // With ten points, R is 11 and V is 33. The index buffer holds six slots for each ring vertex
    // (0 to 197), then six for each point of the caps (198 to 257), then padding.
    const int np = t->numberOfPoints, R = np + 1, V = 3 * R;
    const auto& idx = m.GetTriangles(0);
    ASSERT_EQ(idx.size(), static_cast<size_t>(TolmCurvedLine3D::MAX_TRIANFLE_NUM));
    // Filling all three corners with one vertex gives a triangle without area, so slots that have
    // no quad draw nothing.
    const uint32_t fill = static_cast<uint32_t>(V + 1);
    // Quad of ring 0, vertex 2.
    EXPECT_EQ(idx[6 * 2 + 0], 2u);
    EXPECT_EQ(idx[6 * 2 + 2], static_cast<uint32_t>(R + 2));
    // The seam slot of ring 0 and every slot of the last ring.
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(idx[static_cast<size_t>(6 * np + k)], fill);
    // The last ring has no following ring to join, so its slots, 132 to 197 here, hold filler.
    for (int s = 6 * 2 * R; s < 6 * V; ++s)
        EXPECT_EQ(idx[static_cast<size_t>(s)], fill) << s;
    // Caps: the start fan round vertex V, the end fan round V + 1.
    EXPECT_EQ(idx[static_cast<size_t>(6 * V)], static_cast<uint32_t>(V));
    EXPECT_EQ(idx[static_cast<size_t>(6 * V + 1)], 1u);
    EXPECT_EQ(idx[static_cast<size_t>(6 * V + 3)], static_cast<uint32_t>(V + 1));
    // The cap slots alternate, three for the start fan and three for the end fan. The end fan
    // begins at the far side of its ring, at vertex 22 + 9 = 31.
    EXPECT_EQ(idx[static_cast<size_t>(6 * V + 4)], static_cast<uint32_t>(2 * R + np - 1));
    // After the caps the last pair repeats to the end.
    const size_t afterCaps = static_cast<size_t>(6 * V + 6 * np);
    // Samples the padding rather than reading it all. 997 is one more than a multiple of 6, so
    // successive samples move through all six positions of the repeated pair.
    for (size_t i = afterCaps; i < idx.size(); i += 997)
        EXPECT_EQ(idx[i], idx[afterCaps - 6 + (i - afterCaps) % 6]);
    // Every vertex past V + 1 is a copy of it.
    const auto& v = m.vertices();
    // The end cap's centre sits at the last ring, x = 2, not at the last way point, x = 3.
    EXPECT_EQ(v[static_cast<size_t>(V + 1)], (Vector3{2, 0, 0}));
    for (size_t i = static_cast<size_t>(V + 2); i < v.size(); i += 499)
        EXPECT_EQ(v[i], v[static_cast<size_t>(V + 1)]);
    EXPECT_EQ(m.normals()[static_cast<size_t>(V)], (Vector3{-1, 0, 0}))
        << "start normal points back, unnormalised";
}

TEST_F(TubeTest, AZeroLengthStepCollapsesItsRingWithoutNaN)
{
    // The repeated way point makes the second step zero long, so it has no direction to normalise.
    // Ring 1 must still be there, with its vertices on the path point, so that the ring count and
    // the index layout stay as usual.
    TolmCurvedLine3D* t = Tube({{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {2, 0, 0}});
    ASSERT_EQ(t->RingCount(), 3);
    const int R = t->numberOfPoints + 1;
    for (const Vector3& v : MeshOf(t).vertices())
        ASSERT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
    EXPECT_EQ(MeshOf(t).vertices()[static_cast<size_t>(R + 4)], (Vector3{1, 0, 0}));
}

TEST_F(TubeTest, ARingWithNoPointsLogsOnceAndDrawsNothing)
{
    struct Case
    {
        int frequency;
        std::vector<Vector3> points;
    };
    // A zero or negative frequency and an empty profile all lead to a ring without points.
    for (const Case& c : {Case{0, {{0, 1, 0}}}, Case{-2, {{0, 1, 0}}}, Case{10, {}}})
    {
        Log::Clear();
        TolmCurvedLine3D* t = Tube(Line(5, 1));
        // Starting from a tube that is drawn shows that the failed rebuild empties the old mesh.
        ASSERT_GT(MeshOf(t).vertexCount(), 0);
        t->frequency = c.frequency;
        t->points = c.points;
        // Three failing rebuilds must leave one error, or a tube refreshing by itself would flood
        // the log. The path is still measured: four steps of 1.
        for (int i = 0; i < 3; ++i)
            t->Refresh();
        EXPECT_EQ(MeshOf(t).vertexCount(), 0);
        EXPECT_EQ(Log::Count(LogLevel::Error), 1);
        EXPECT_FLOAT_EQ(t->TotalDistance(), 4);
    }
}

TEST_F(TubeTest, ATubeThatOutgrowsTheBuffersGrowsThemOnceToTheNeededSize)
{
    TolmCurvedLine3D* t = Tube(Line(1200, 0.01f)); // 1199 rings of 11 vertices
    // Rings times vertices plus the two cap centres: 13189 + 2 = 13191. The indices need six for
    // each ring vertex and 60 for the caps, 79194 in all.
    const size_t need = 1199 * 11 + 2;
    EXPECT_EQ(t->vertices.size(), need);
    EXPECT_EQ(t->triangles.size(), 6 * 10 + 6 * (need - 2));
    // A second allocation would normally move the data, so an unchanged address shows the buffer
    // was kept.
    const Vector3* before = t->vertices.data();
    t->Refresh();
    EXPECT_EQ(t->vertices.data(), before) << "a rebuild reuses the grown buffer";
    EXPECT_EQ(MeshOf(t).vertexCount(), static_cast<int>(need));
}

TEST_F(TubeTest, DyeColoursGoByDistanceInTheOrderAdded)
{
    TolmCurvedLine3D* t = Tube(Line(11, 1));
    EXPECT_EQ(t->FindDyeColor(5), Color::white());
    const Color red{1, 0, 0, 1}, blue{0, 0, 1, 1}, green{0, 1, 0, 1};
    t->SetDyeColor(red, 0);
    t->SetDyeColor(blue, 3);
    t->SetDyeColor(green, 8);
    struct Case
    {
        float dist;
        Color expected;
    };
    // A colour holds strictly between its own start and the next one, so 5 lies between 3 and 8
    // and is blue. A distance exactly on a start, such as 0 or 3, falls in no stretch and gets the
    // last colour added, as does anything past the last start.
    for (Case c :
         {Case{5, blue}, Case{9, green}, Case{3, green}, Case{0, green}, Case{1, red}, Case{7.99f, blue}})
        EXPECT_EQ(t->FindDyeColor(c.dist), c.expected) << c.dist;

    t->supportVertexColor = true;
    t->Refresh();
    const auto& colors = MeshOf(t).colors();
    ASSERT_EQ(colors.size(), static_cast<size_t>(TolmCurvedLine3D::MAX_VERTICE_NUM));
    const int R = t->numberOfPoints + 1;
    // The way points are 1 apart, so ring 5 lies at distance 5 and takes the colour of that
    // distance on its vertices.
    EXPECT_EQ(colors[static_cast<size_t>(5 * R + 3)], blue);
    EXPECT_EQ(colors[static_cast<size_t>(1 * R)], red);
    EXPECT_EQ(colors[static_cast<size_t>(9 * R + 1)], green);
    // Switching colours off must also clear those of the previous build from the mesh.
    t->supportVertexColor = false;
    t->Refresh();
    EXPECT_TRUE(MeshOf(t).colors().empty());
}

TEST_F(TubeTest, TheTubeIsBuiltInItsObjectsSpaceAndScale)
{
    GameObject* go = GameObject::Create("Scaled");
    // An offset and a scale other than 1 expose a missing conversion, which the identity transform
    // of the other tubes would hide.
    go->transform()->SetPosition({10, 0, 0});
    go->transform()->SetLocalScale({2, 2, 2});
    auto* t = go->AddComponent<TolmCurvedLine3D>();
    t->precision = 0;
    t->auto_refresh_playmode = false;
    for (float x : {10.0f, 12.0f, 14.0f})
    {
        GameObject* wp = GameObject::Create("W");
        wp->transform()->SetPosition({x, 0, 0});
        t->paths.push_back(wp->transform());
    }
    t->Refresh();
    // Ring 1's first vertex, world (12, 0, 1), is local (1, 0, 0.5), times the world scale 2.
    Vector3 v = MeshOf(t).vertices()[static_cast<size_t>(t->numberOfPoints + 1)];
    EXPECT_NEAR(v.x, 2, 1e-5f);
    EXPECT_NEAR(v.y, 0, 1e-5f);
    EXPECT_NEAR(v.z, 1, 1e-5f);
}

namespace
{
/// A hand-made two-sub-mesh object for the export.
MeshFilter* ExportFixture()
{
    GameObject* go = GameObject::Create("Cream");
    auto* mf = go->AddComponent<MeshFilter>();
    auto* mr = go->AddComponent<MeshRenderer>();
    auto mat = std::make_shared<Material>();
    mat->SetMainTextureScale({2, 3});
    mat->SetMainTextureOffset({0.5f, 0.25f});
    mr->SetSharedMaterial(mat);
    auto m = std::make_shared<Mesh>();
    // The values cover a negative number, a zero and one small enough to be written with an
    // exponent.
    m->SetVertices({{1, 2, 3}, {0.1f, -1.5f, 0}, {1e-7f, 0, 0}, {0, 0, 1}});
    m->SetUVs({{0.5f, 0.5f}, {1, 0}, {0, 1}, {0.25f, 0.75f}});
    m->SetSubMeshCount(2);
    // The two sub meshes share vertices 1 and 2, which lets the export show which one decides how
    // a shared vertex's uv is treated.
    m->SetTriangles(std::vector<uint32_t>{0, 1, 2}, 0);
    m->SetTriangles(std::vector<uint32_t>{1, 2, 3}, 1);
    mf->SetMesh(m);
    return mf;
}
} // namespace

TEST_F(TubeTest, TheObjTextSwapsAxesScalesAndTilesTheDesignOnly)
{
    // Positions are written as x, z, y times the scale: (1, 2, 3) becomes 2 6 4. Vertex 0's uv
    // becomes 0.5 * 2 + 0.5 = 1.5 and 0.5 * 3 + 0.25 = 1.75. Face indices count from 1, so
    // triangle 0, 1, 2 reads 1/1 2/2 3/3.
    const std::string text = TolmCurvedLine3D::MeshToString(ExportFixture(), 2);
    const std::string expected = "mtllib design.mtl\n"
                                 "g Cream\n"
                                 "v 2 6 4\n"
                                 "v 0.2 0 -3\n"
                                 "v 2e-07 0 0\n"
                                 "v 0 2 0\n"
                                 "\n"
                                 "vt 1.5 1.75\n" // only in the design: scaled (2, 3) and offset (0.5, 0.25)
                                 "vt 1 0\n"      // vertices 1 to 3 belong to the logo and keep their uvs
                                 "vt 0 1\n"
                                 "vt 0.25 0.75\n"
                                 "\n"
                                 "usemtl Material_design\n"
                                 "f 1/1 2/2 3/3\n"
                                 "\n"
                                 "usemtl Material_logo\n"
                                 "f 2/2 3/3 4/4\n";
    EXPECT_EQ(text, expected);
}

TEST_F(TubeTest, TheObjTextIsTheSameUnderACommaLocale)
{
    MeshFilter* mf = ExportFixture();
    const std::string plain = TolmCurvedLine3D::MeshToString(mf, 1.5f);
    // The new locale owns the facet and deletes it. Streams created from here on pick up the
    // global locale, so the second export runs under the comma.
    std::locale old = std::locale::global(std::locale(std::locale::classic(), new CommaPoint));
    // Copied into a string because setlocale may overwrite the storage it returned on the next
    // call.
    std::string cLocale = std::setlocale(LC_ALL, nullptr);
    // Also the C library's numbers when the machine has a comma locale installed.
    bool hasGerman = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    const std::string comma = TolmCurvedLine3D::MeshToString(mf, 1.5f);
    // Both locales are put back before the checks, so later tests do not inherit the comma.
    std::setlocale(LC_ALL, cLocale.c_str());
    std::locale::global(old);
    EXPECT_EQ(comma, plain) << (hasGerman ? "with de_DE" : "with a comma facet");
    // Pins the plain text as well, since two equally wrong exports would compare equal: 1, 3, 2
    // times 1.5.
    EXPECT_NE(plain.find("v 1.5 4.5 3\n"), std::string::npos);
    EXPECT_EQ(plain.find(','), std::string::npos);
}

TEST_F(TubeTest, ExportedNumbersReadBackExactly)
{
    GameObject* go = GameObject::Create("Exact");
    auto* mf = go->AddComponent<MeshFilter>();
    auto m = std::make_shared<Mesh>();
    // A third needs nine significant digits to survive as a float, and the last two values lie
    // near the ends of the float range. The scale of 1 below leaves them unchanged.
    const std::vector<Vector3> v{{0.1f, 1.0f / 3.0f, -2.7182817f}, {123456.79f, 1e-30f, 3.4e38f}};
    m->SetVertices(v);
    m->SetUVs({{0, 0}, {0, 0}});
    mf->SetMesh(m);
    std::istringstream in(TolmCurvedLine3D::MeshToString(mf, 1));
    std::string line;
    // Skips the two heading lines, mtllib and g, to reach the first vertex.
    std::getline(in, line);
    std::getline(in, line);
    for (const Vector3& p : v)
    {
        std::getline(in, line);
        float x, y, z;
        ASSERT_EQ(std::sscanf(line.c_str(), "v %g %g %g", &x, &y, &z), 3) << line;
        EXPECT_EQ(x, p.x);
        EXPECT_EQ(y, p.z);
        EXPECT_EQ(z, p.y);
    }
}

TEST_F(TubeTest, MeshToFileReplacesTheFileAndAFailedWriteKeepsTheOldOne)
{
    namespace fs = std::filesystem;
    // The process id keeps test runs that go on at the same time out of each other's directory.
    fs::path dir = fs::temp_directory_path() / ("tube_export_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    fs::path out = dir / "cream.obj";
    {
        // The unnamed stream closes at the end of the statement, so the old text is on disk before
        // the export replaces it.
        std::ofstream(out) << "old";
    }
    MeshFilter* mf = ExportFixture();
    ASSERT_TRUE(TolmCurvedLine3D::MeshToFile(mf, out.string(), 1));
    std::ifstream in(out);
    std::string all((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(all, TolmCurvedLine3D::MeshToString(mf, 1));
    // The parent directory does not exist, so the write has to fail with false and a logged error.
    EXPECT_FALSE(TolmCurvedLine3D::MeshToFile(mf, (dir / "missing" / "x.obj").string(), 1));
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "MeshToFile"));
    int entries = 0;
    for ([[maybe_unused]] auto& e : fs::directory_iterator(dir))
        ++entries;
    EXPECT_EQ(entries, 1) << "no temporary file is left behind";
    fs::remove_all(dir);
}

TEST_F(TubeTest, PeriodicRebuildsRunOnlyWhileTheTubeIsOnScreen)
{
    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<Camera>();
    struct Case
    {
        const char* name;
        Vector3 offset;
        bool culling;
        bool rebuilt;
    };
    // At depth 10 a tube 6.5 up is still rebuilt and one 7.5 up is not, so the margin beyond the
    // view ends between the two. With culling off, even a tube behind the camera counts as seen.
    for (Case c :
         {Case{"in front", {0, 0, 10}, true, true}, Case{"behind", {0, 0, -10}, true, false},
          Case{"far aside", {60, 0, 10}, true, false}, Case{"just past the edge", {0, 6.5f, 10}, true, true},
          Case{"past the margin", {0, 7.5f, 10}, true, false},
          Case{"behind, culling off", {0, 0, -10}, false, true}})
    {
        std::vector<Vector3> at = Line(11, 0.1f);
        for (Vector3& p : at)
            p += c.offset;
        TolmCurvedLine3D* t = Tube(at);
        t->auto_refresh_playmode = true;
        t->frustum_cull_playmode = c.culling;
        ASSERT_EQ(t->RingCount(), 10);
        EXPECT_EQ(t->IsInFrustum(), c.rebuilt) << c.name;
        // The limit is changed without a Refresh, so the count shows whether the step rebuilt the
        // tube: steps ending at 0.1 to 0.5 fit into 0.55 and give 5 rings, while an untouched mesh
        // keeps 10.
        t->max_length = 0.55f;
        engine.Step(1.0f / 30);
        EXPECT_EQ(t->RingCount(), c.rebuilt ? 5 : 10) << c.name;
        t->gameObject()->SetActive(false);
    }
    // Removed at once rather than at the end of a frame, because the next lines need a scene
    // without a main camera.
    GameObject::DestroyImmediate(cam);
    TolmCurvedLine3D* t = Tube({{0, 0, -10}, {1, 0, -10}});
    EXPECT_TRUE(t->IsInFrustum()) << "with no main camera every tube counts as seen";
}
