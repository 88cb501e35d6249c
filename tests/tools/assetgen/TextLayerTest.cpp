// The generator's text layer: a line of text drawn upright in its colour, an outline under it, and a
// font that cannot be read reported as a problem of the description.
#include "engine/core/Log.h"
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
// Each test gets its own scratch folder for the description, the log and the output, removed again
// in TearDown.
class TextLayer : public ::testing::Test
{
protected:
    fs::path root;
    void SetUp() override
    {
        Log::SetEcho(false);
        std::string pattern = (fs::temp_directory_path() / "assetgen-text-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
    }
    void TearDown() override { fs::remove_all(root); }

    // Returns the program's exit code, or -1 if it did not exit normally. Output receives what was
    // printed to both streams; leave it null when only the code matters.
    int Run(const std::string& json, std::string* output = nullptr)
    {
        std::ofstream(root / "desc.json") << json;
        std::string cmd = std::string(SWEET_BINARY_DIR) + "/tools/assetgen/assetgen --out '" +
                          (root / "out").string() + "' '" + (root / "desc.json").string() + "' > '" +
                          (root / "log.txt").string() + "' 2>&1";
        int rc = std::system(cmd.c_str());
        if (output)
        {
            std::ifstream in(root / "log.txt");
            output->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    }
};

TEST_F(TextLayer, DrawsTheLineUprightWithItsOutline)
{
    // "T" fills its top bar across and only its stem below: the picture must not come out upside down.
    ASSERT_EQ(Run(R"({"textures": [
        {"path": "T/Plain", "size": [64, 64], "layers": [{"text": {"text": "T", "size": 0.9, "color": "#FF0000"}}]},
        {"path": "T/Lined", "size": [64, 64], "layers": [{"text": {"text": "T", "size": 0.6, "color": "#FF0000",
                                                                    "outline": {"width": 0.08, "color": "#0000FF"}}}]}
    ]})"),
              0);
    auto plain = Texture2D::LoadFromFile(root / "out/T/Plain.png");
    ASSERT_NE(plain, nullptr);
    // -1 means not found yet and also keeps the two searches going; each stops at the first solid
    // pixel it meets.
    int topRow = -1, stemRow = -1;
    // Walks down the middle column, where the stem stands, from the highest row.
    for (int y = 63; y >= 0 && topRow < 0; --y)
        if (plain->GetPixel(32, y).a > 0.5f) topRow = y; // texture rows run upwards
    ASSERT_GT(topRow, 32) << "the top of the letter is in the upper half";
    // Walks up from row 0 to the foot of the stem. If it finds nothing, stemRow stays -1 and the
    // assertion below stops the test.
    for (int y = 0; y < topRow && stemRow < 0; ++y)
        if (plain->GetPixel(32, y).a > 0.5f) stemRow = y;
    ASSERT_GE(stemRow, 0);
    // Column 18 is 14 pixels left of the middle, where the bar reaches but the stem does not. An
    // upside-down letter would be empty here and solid at the foot. One row below the top and two
    // above the foot keep clear of the soft edges.
    EXPECT_GT(plain->GetPixel(18, topRow - 1).a, 0.5f) << "the bar reaches left at the top";
    EXPECT_LT(plain->GetPixel(18, stemRow + 2).a, 0.1f) << "but not at the foot of the stem";
    EXPECT_NEAR(plain->GetPixel(32, (topRow + stemRow) / 2).r, 1.0f, 0.02f);
    EXPECT_LT(plain->GetPixel(1, 1).a, 0.01f);

    auto lined = Texture2D::LoadFromFile(root / "out/T/Lined.png");
    ASSERT_NE(lined, nullptr);
    int blue = 0, red = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
        {
            Color c = lined->GetPixel(x, y);
            // The tight limits count only pure colours, so blended edge pixels fall into neither
            // count. More than 20 of each shows that the outline neither covers the letter nor is
            // hidden by it.
            if (c.a > 0.9f && c.b > 0.9f && c.r < 0.1f) ++blue;
            if (c.a > 0.9f && c.r > 0.9f && c.b < 0.1f) ++red;
        }
    EXPECT_GT(red, 20);
    EXPECT_GT(blue, 20) << "the outline shows around the letter";
}

// The description itself is well formed and only the font's path leads nowhere. The program must
// exit with 1 and print that path, so the reader can tell which font to correct.
TEST_F(TextLayer, AFontThatCannotBeReadIsAProblem)
{
    std::string out;
    EXPECT_EQ(Run(R"({"textures": [{"path": "T/X", "size": [16, 16],
                      "layers": [{"text": {"text": "A", "font": "/nonexistent/font.ttf"}}]}]})",
                  &out),
              1);
    EXPECT_NE(out.find("/nonexistent/font.ttf"), std::string::npos) << out;
}
} // namespace
