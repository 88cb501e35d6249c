/*
 * Runs the tubeobj command line tool as a child process and checks what a caller of it sees: the
 * exit code, the two output streams and the OBJ file it leaves. The fixture gives each test its
 * own temporary folder; Run sends both streams to files there and loads them into out and err, so
 * those two members describe the latest run alone. RunDesc first writes a JSON description into
 * the folder and then goes through Run. Success is exit 0 with a JSON report, and refusal is exit
 * 2 with a message on stderr.
 */
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{
// A file that cannot be opened comes back as an empty string, the same as an empty file. Binary
// mode keeps the bytes as the tool wrote them.
std::string Slurp(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// getline drops the line end and adds no empty last line, so "a" and "a\n" both count as one line
// and empty text as none. The one-line message checks rely on this.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

const fs::path kFixtures = fs::path(SWEET_SOURCE_DIR) / "tests/tools/tubeobj/fixtures";

class TubeObjTest : public ::testing::Test
{
protected:
    fs::path root;
    std::string out, err;

    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "tubeobj-test-XXXXXX").string();
        // mkdtemp replaces the X's in the buffer itself, so pattern must be writable, and it holds
        // the real folder name only after this call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
    }
    void TearDown() override { fs::remove_all(root); }

    // args goes into a shell command as it stands, so callers put each path in single quotes to
    // keep it one argument. The streams are overwritten by each run; check them before the next
    // call.
    int Run(const std::string& args)
    {
        std::string cmd = std::string(SWEET_BINARY_DIR) + "/tools/tubeobj/tubeobj " + args + " > '" +
                          (root / "out.txt").string() + "' 2> '" + (root / "err.txt").string() + "'";
        int rc = std::system(cmd.c_str());
        out = Slurp(root / "out.txt");
        err = Slurp(root / "err.txt");
        // system returns a wait status, not the exit code. An abnormal end becomes -1, which
        // matches neither of the codes expected here, 0 and 2.
        return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    }
    int RunDesc(const std::string& json, const fs::path& obj)
    {
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the tool opens it.
        std::ofstream(root / "desc.json") << json;
        return Run("'" + (root / "desc.json").string() + "' '" + obj.string() + "'");
    }
};
} // namespace

TEST_F(TubeObjTest, AStraightTubeIsWrittenAndReported)
{
    fs::path obj = root / "straight.obj";
    ASSERT_EQ(Run("'" + (kFixtures / "straight.json").string() + "' '" + obj.string() + "'"), 0) << err;
    EXPECT_TRUE(err.empty());
    ASSERT_EQ(Lines(out).size(), 1u);
    auto report = nlohmann::json::parse(out);
    EXPECT_EQ(report["totalDistance"], 3.0);
    EXPECT_EQ(report["endPosition"], nlohmann::json::array({1.0, 0.0, 0.0}));
    EXPECT_EQ(report["pathPoints"], 3);
    EXPECT_EQ(report["rings"], 2);
    EXPECT_EQ(report["vertices"], 11000);
    EXPECT_EQ(report["indices"], 66000);
    EXPECT_EQ(report["waypoints"], 3);

    std::vector<std::string> lines = Lines(Slurp(obj));
    ASSERT_GT(lines.size(), 10u);
    EXPECT_EQ(lines[0], "mtllib design.mtl");
    EXPECT_EQ(lines[1], "g Straight");
    // Ring 0 round (0, 0, 0) along +x starts on +z; written x, z, y and doubled.
    EXPECT_EQ(lines[2], "v 0 2 0");
    // Two header lines come first and each ring takes five vertex lines, so ring 1 starts at index
    // 7.
    EXPECT_EQ(lines[5 + 2], "v 2 2 0") << "ring 1's first vertex";
    // The first uv (1, 0) tiled by (2, 1) and moved by (0, 0.5).
    auto vt = std::find(lines.begin(), lines.end(), "vt 2 0.5");
    EXPECT_NE(vt, lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "usemtl Material_design"), lines.end());
    // OBJ indices count from 1: 1 and 2 are the first two vertices of ring 0, and 6 is the first
    // of ring 1.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "f 1/1 2/2 6/6"), lines.end()) << "the first quad";
}

TEST_F(TubeObjTest, TheConeSpiralUsesTheDefaultsItDoesNotName)
{
    fs::path obj = root / "cone.obj";
    ASSERT_EQ(Run("'" + (kFixtures / "cone.json").string() + "' '" + obj.string() + "'"), 0) << err;
    auto report = nlohmann::json::parse(out);
    EXPECT_EQ(report["waypoints"], 20);
    EXPECT_EQ(report["pathPoints"], 20 * 16) << "4 rounding passes by default";
    // One ring fewer than there are path points: 320 points give 319 rings, as the straight tube's
    // 3 points give 2.
    EXPECT_EQ(report["rings"], 20 * 16 - 1);
    EXPECT_GT(report["totalDistance"].get<double>(), 5);
    EXPECT_NEAR(report["endPosition"][1].get<double>(), 8.81 + 1.6 * 0.75, 0.1) << "the top of the spiral";

    ASSERT_EQ(RunDesc(R"({"spiral": {}})", root / "defaults.obj"), 0) << err;
    report = nlohmann::json::parse(out);
    EXPECT_EQ(report["waypoints"], 15);
    EXPECT_EQ(report["pathPoints"], 15 * 16);
}

TEST_F(TubeObjTest, BadInputIsOneLineAndExitTwoAndTheOldFileStays)
{
    // The loop includes 100000 itself, so the list holds 100001 points, one more than the limit.
    std::string hundredThousandAndOne = "[";
    for (int i = 0; i <= 100000; ++i)
        hundredThousandAndOne += (i ? ",[" : "[") + std::to_string(i) + ",0,0]";
    hundredThousandAndOne += "]";
    struct Case
    {
        const char* name;
        std::string desc;
        const char* says;
    };
    // Each case pairs one broken description with a piece of the message that must name the
    // problem. 1e300 is a valid JSON number that fits a double but not a float, and it must be
    // refused as well.
    const std::vector<Case> cases{
        {"malformed", R"({"waypoints": [[0,0,0], [1,0,0]],)", "not valid JSON"},
        {"not an object", R"([1, 2])", "must be a JSON object"},
        {"text frequency", R"({"waypoints": [[0,0,0],[1,0,0]], "frequency": "10"})",
         "frequency must be a whole number"},
        {"wrong point", R"({"waypoints": [[0,0,0],[1,0]]})", "waypoints[1] must be [x, y, z]"},
        {"frequency 0", R"({"waypoints": [[0,0,0],[1,0,0]], "frequency": 0})",
         "frequency must be at least 1"},
        {"empty profile", R"({"waypoints": [[0,0,0],[1,0,0]], "points": []})", "must not be empty"},
        {"precision 13", R"({"waypoints": [[0,0,0],[1,0,0]], "precision": 13})", "precision must be 0 to 12"},
        {"too many points", R"({"waypoints": )" + hundredThousandAndOne + "}", "at most 100000"},
        {"too big a spiral", R"({"spiral": {"turns": 100000000}})", "at most 100000"},
        {"one radius", R"({"spiral": {"radiuses": [1]}})", "at least 2 radii"},
        {"both paths", R"({"waypoints": [[0,0,0],[1,0,0]], "spiral": {}})", "either waypoints or spiral"},
        {"unknown key", R"({"waypoints": [[0,0,0],[1,0,0]], "frequence": 3})", "unknown key \"frequence\""},
        {"bad dye", R"({"waypoints": [[0,0,0],[1,0,0]], "dyes": [{"distance": 1, "color": "pink"}]})",
         "dyes[0].color"},
        {"huge number", R"({"waypoints": [[0,0,0],[1e300,0,0]]})", "finite"},
    };
    const fs::path obj = root / "keep.obj";
    for (const Case& c : cases)
    {
        // Written afresh for each case, so a file damaged by one case cannot affect the verdict on
        // the next.
        std::ofstream(obj) << "old tube";
        EXPECT_EQ(RunDesc(c.desc, obj), 2) << c.name;
        EXPECT_EQ(Lines(err).size(), 1u) << c.name << ": " << err;
        EXPECT_NE(err.find(c.says), std::string::npos) << c.name << ": " << err;
        EXPECT_TRUE(out.empty()) << c.name;
        EXPECT_EQ(Slurp(obj), "old tube") << c.name;
    }
    EXPECT_EQ(Run(""), 2);
    EXPECT_NE(err.find("usage: tubeobj DESC.json OUT.obj"), std::string::npos);
    EXPECT_EQ(Run("'" + (root / "missing.json").string() + "' '" + obj.string() + "'"), 2);
    EXPECT_EQ(Lines(err).size(), 1u);
}

TEST_F(TubeObjTest, AFailedWriteLeavesWhatWasThere)
{
    // The output names a folder that holds a file: the tube cannot replace it.
    fs::path dir = root / "taken.obj";
    fs::create_directories(dir);
    std::ofstream(dir / "inside") << "kept";
    EXPECT_EQ(Run("'" + (kFixtures / "straight.json").string() + "' '" + dir.string() + "'"), 2);
    EXPECT_EQ(Lines(err).size(), 1u) << err;
    EXPECT_NE(err.find("cannot write"), std::string::npos);
    EXPECT_EQ(Slurp(dir / "inside"), "kept");
    // The description comes from the fixtures folder, so root holds no desc.json: the three
    // entries are taken.obj, out.txt and err.txt.
    int entries = 0;
    for ([[maybe_unused]] auto& e : fs::directory_iterator(root))
        ++entries;
    EXPECT_EQ(entries, 3) << "only the folder and the two captured streams; no temporary file is left";

    EXPECT_EQ(
        Run("'" + (kFixtures / "straight.json").string() + "' '" + (root / "no/such/dir.obj").string() + "'"),
        2);
    EXPECT_EQ(Lines(err).size(), 1u);
}
