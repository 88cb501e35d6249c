/*
 * Runs the built assetgen program on JSON descriptions and reads its output back with the engine's
 * own mesh, texture and sound loaders. The fixture gives each test a scratch folder, where Run
 * writes the description, starts the program through the shell and hands back the exit code and,
 * if asked, the printed text. One description with entries of several kinds serves both the
 * content checks and the checks for repeatable output. A table of faulty descriptions then shows
 * that a bad entry is named and the good one beside it is still written.
 */
#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/mesh/MeshGeometry.h"
#include "engine/render/ObjMesh.h"
#include "engine/render/Texture2D.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>

namespace fs = std::filesystem;
using namespace engine;

namespace
{
// Binary, so that comparisons see the exact bytes. A file that cannot be opened reads as an empty
// string, which the parsing or comparing test then trips over.
std::string Slurp(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The tests below hold numbers worked out from these entries, so both change together. Ball has a
// diameter of 1 and is scaled by 2 along y, giving a height of 2; the rectangle in Regions covers
// the left half of 8 columns with red 0x0A, giving 10 in columns 0 to 3.
const char* kDescription = R"({
  "meshes": [
    {"path": "M/Tube", "shape": "lathe", "profile": [[0, 0], [0.5, 0], [0.5, 1], [0, 1]], "segments": 24},
    {"path": "M/Heart", "shape": "extrude", "outline": {"heart": {"size": 1}}, "depth": 0.3, "bevel": 0.04},
    {"path": "M/Ball", "shape": "sphere", "radius": 0.5, "scale": [1, 2, 1], "color": "#FF0000"},
    {"path": "M/Floor", "shape": "mesh", "vertices": [[0, 0, 0], [1, 0, 0], [1, 0, 1], [0, 0, 1]],
     "triangles": [0, 2, 1, 0, 3, 2]}
  ],
  "textures": [
    {"path": "T/Button", "size": [32, 16], "sprite": {"border": [8, 8, 8, 8]},
     "layers": [{"rect": {"center": [0.5, 0.5], "size": [1, 1], "radius": 0.4, "color": "#FF8800"}}]},
    {"path": "T/Regions", "size": [8, 8], "antialias": false, "opaque": true,
     "layers": [{"fill": "#000000"}, {"rect": {"center": [0.25, 0.5], "size": [0.5, 1], "color": "#0A0000"}}]},
    {"path": "T/Bumps", "size": [16, 16], "normalMap": {"strength": 2},
     "layers": [{"fill": "#000000"}, {"circle": {"radius": 0.3, "color": "#FFFFFF"}}]}
  ],
  "sounds": [
    {"path": "S/Beep", "duration": 0.25, "voices": [{"wave": "sine", "freq": [880, 440]}, {"wave": "noise", "volume": 0.2, "lowpass": 900}]}
  ]
})";

class AssetGenTest : public ::testing::Test
{
protected:
    fs::path root;
    void SetUp() override
    {
        Log::SetEcho(false);
        // mkdtemp overwrites the X's in place, so it needs a writable string, which afterwards
        // holds the folder's real name.
        std::string pattern = (fs::temp_directory_path() / "assetgen-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
    }
    void TearDown() override { fs::remove_all(root); }

    int Run(const std::string& json, const fs::path& out, std::string* output = nullptr)
    {
        fs::path desc = root / "desc.json";
        // The temporary stream closes at the end of this statement, so the description is complete
        // on disk before the program starts.
        std::ofstream(desc) << json;
        fs::path log = root / "log.txt";
        // The log redirection comes before 2>&1, so error output lands in the same log and the
        // tests can search it.
        std::string cmd = std::string(SWEET_BINARY_DIR) + "/tools/assetgen/assetgen --out '" + out.string() +
                          "' '" + desc.string() + "' > '" + log.string() + "' 2>&1";
        int rc = std::system(cmd.c_str());
        if (output) *output = Slurp(log);
        // The status from system is packed and has to be unpacked to compare with 0 or 1; -1
        // stands for a run that did not exit normally.
        return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    }
};
} // namespace

TEST_F(AssetGenTest, WritesEveryKindAndTheResultsLoad)
{
    ASSERT_EQ(Run(kDescription, root / "out"), 0);
    // Only the solid shapes: Floor is a flat sheet, which is not closed and has no volume. A
    // positive signed volume also shows that the triangles face outwards.
    for (const char* m : {"M/Tube", "M/Heart", "M/Ball"})
    {
        auto mesh = ObjMesh::Parse(Slurp(root / "out" / (std::string(m) + ".obj")), m);
        ASSERT_NE(mesh, nullptr) << m;
        EXPECT_TRUE(mesh->ToGeometry().IsClosed(2e-4f)) << m;
        EXPECT_GT(mesh->ToGeometry().SignedVolume(), 0) << m;
    }
    auto ball = ObjMesh::Parse(Slurp(root / "out/M/Ball.obj"), "ball");
    EXPECT_NEAR(ball->bounds().size().y, 2.0f, 1e-3) << "scaled";
    EXPECT_EQ(ball->colors().front(), Color(1, 0, 0, 1));

    auto floor = ObjMesh::Parse(Slurp(root / "out/M/Floor.obj"), "floor");
    ASSERT_NE(floor, nullptr);
    EXPECT_EQ(floor->vertexCount(), 4);
    EXPECT_EQ(floor->triangles().size(), 6u);
    // The first triangle, 0, 2, 1, has the edges (1, 0, 1) and (1, 0, 0) from its first corner;
    // their cross product is (0, 1, 0), straight up.
    EXPECT_GT(floor->normals().front().y, 0.99f) << "normals follow the winding when none are given";

    auto button = Texture2D::LoadFromFile(root / "out/T/Button.png");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->width(), 32);
    EXPECT_EQ(button->height(), 16);
    EXPECT_LT(button->GetPixel(0, 0).a, 0.5f) << "the rounded corner is cut away";
    EXPECT_NEAR(button->GetPixel(16, 8).r, 1.0f, 0.01f);
    // The border is kept in a companion file, named after the picture with .sprite added.
    EXPECT_NE(Slurp(root / "out/T/Button.png.sprite").find("border"), std::string::npos);

    auto regions = Texture2D::LoadFromFile(root / "out/T/Regions.png");
    ASSERT_NE(regions, nullptr);
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(regions->GetPixels32()[static_cast<size_t>(4 * 8 + x)].r, x < 4 ? 10 : 0)
            << "hard edges keep exact region values";

    auto bumps = Texture2D::LoadFromFile(root / "out/T/Bumps.png");
    // The circle's radius is 0.3 of 16 pixels, 4.8 around the middle at 8. Columns 13 and 2 have
    // their centres 5.5 to either side, right at the rim where the height changes. A channel value
    // of 0.5 means no lean.
    Color flat = bumps->GetPixel(0, 0), right = bumps->GetPixel(8 + 5, 8), left = bumps->GetPixel(8 - 6, 8);
    EXPECT_NEAR(flat.b, 1.0f, 0.01f) << "flat ground points straight out";
    EXPECT_GT(right.r, 0.55f) << "the right rim of the bump leans right";
    EXPECT_LT(left.r, 0.45f) << "the left rim leans left";

    std::string error;
    auto beep = AudioClip::LoadFile(root / "out/S/Beep.wav", error);
    ASSERT_NE(beep, nullptr) << error;
    EXPECT_NEAR(beep->length(), 0.25f, 1e-3);
}

// Two runs into separate folders must agree byte for byte; a third run into the first folder must
// then write nothing.
TEST_F(AssetGenTest, SameDescriptionSameBytesAndUnchangedFilesAreLeftAlone)
{
    ASSERT_EQ(Run(kDescription, root / "a"), 0);
    ASSERT_EQ(Run(kDescription, root / "b"), 0);
    for (const auto& e : fs::recursive_directory_iterator(root / "a"))
    {
        if (!e.is_regular_file()) continue;
        fs::path other = root / "b" / fs::relative(e.path(), root / "a");
        EXPECT_EQ(Slurp(e.path()), Slurp(other)) << e.path();
    }
    // Taken before the repeat run: equal bytes alone would not show whether the file had been
    // rewritten.
    auto before = fs::last_write_time(root / "a/M/Tube.obj");
    std::string out;
    ASSERT_EQ(Run(kDescription, root / "a", &out), 0);
    EXPECT_EQ(fs::last_write_time(root / "a/M/Tube.obj"), before);
    EXPECT_NE(out.find("0 written"), std::string::npos) << out;
}

// One faulty description: the name becomes part of the test's name, and mentions is the text that
// the program's output must contain.
struct BadCase
{
    const char* name;
    const char* json;
    const char* mentions;
};

class AssetGenBad : public AssetGenTest, public ::testing::WithParamInterface<BadCase>
{
};

// Relies on every description in the table also holding a sound mesh called Good. Exit code 1 is
// asked for exactly, so a crash or a program that could not be started does not count as a
// reported fault.
TEST_P(AssetGenBad, FailsNamingTheEntryAndStillWritesTheRest)
{
    std::string out;
    EXPECT_EQ(Run(GetParam().json, root / "out", &out), 1);
    EXPECT_NE(out.find(GetParam().mentions), std::string::npos) << out;
    EXPECT_TRUE(fs::exists(root / "out/Good.obj")) << "one bad entry does not stop the others";
}

// In the mesh faults the bad entry comes before Good, so Good is written only if the run goes on
// past it. Three vertices allow the indices 0 to 2, so 0, 1, 3 goes one too far, and two indices
// do not make up a triangle. The names feed gtest's test names and must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Faults, AssetGenBad,
    ::testing::Values(
        BadCase{"unknownShape",
                R"({"meshes": [{"path": "Bad", "shape": "donut"}, {"path": "Good", "shape": "sphere"}]})",
                "mesh Bad"},
        BadCase{
            "escapingPath",
            R"({"meshes": [{"path": "../../etc/x", "shape": "sphere"}, {"path": "Good", "shape": "sphere"}]})",
            "must be relative"},
        BadCase{
            "badColour",
            R"({"meshes": [{"path": "Good", "shape": "sphere"}], "textures": [{"path": "T", "layers": [{"fill": "#ZZZ"}]}]})",
            "texture T"},
        BadCase{
            "hugeTexture",
            R"({"meshes": [{"path": "Good", "shape": "sphere"}], "textures": [{"path": "T", "size": [99999, 4]}]})",
            "4096"},
        BadCase{
            "meshIndexPastTheVertices",
            R"({"meshes": [{"path": "Bad", "shape": "mesh", "vertices": [[0, 0, 0], [1, 0, 0], [0, 0, 1]], "triangles": [0, 1, 3]}, {"path": "Good", "shape": "sphere"}]})",
            "indices into the vertices"},
        BadCase{
            "meshWithoutWholeTriangles",
            R"({"meshes": [{"path": "Bad", "shape": "mesh", "vertices": [[0, 0, 0], [1, 0, 0], [0, 0, 1]], "triangles": [0, 1]}, {"path": "Good", "shape": "sphere"}]})",
            "whole triangles"},
        BadCase{"noVoices", R"({"meshes": [{"path": "Good", "shape": "sphere"}], "sounds": [{"path": "S"}]})",
                "sound S"},
        BadCase{
            "missingFont",
            R"({"meshes": [{"path": "Good", "shape": "sphere"}], "fonts": [{"path": "Font/X", "source": "/no/such.ttf"}]})",
            "/no/such.ttf"}),
    [](const auto& info) { return std::string(info.param.name); });
