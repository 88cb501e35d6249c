// Starts the game's window build on the Demo scene under a virtual display and checks its screenshot.
#include "support/RunGame.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <stb_image.h>
#include <string>

namespace fs = std::filesystem;

namespace
{
struct Picture
{
    int w = 0, h = 0;
    std::unique_ptr<unsigned char, void (*)(void*)> px{nullptr, stbi_image_free};
    /// x from the left, y from the top, as the file stores it.
    const unsigned char* At(int x, int y) const { return px.get() + (static_cast<size_t>(y) * w + x) * 4; }
};

bool Near(const unsigned char* p, int r, int g, int b, int tolerance)
{
    return std::abs(p[0] - r) <= tolerance && std::abs(p[1] - g) <= tolerance &&
           std::abs(p[2] - b) <= tolerance;
}

std::string Describe(const unsigned char* p)
{
    return std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]);
}

class DemoScreenshot : public ::testing::Test
{
protected:
    fs::path dir;
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "demo-shot-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override { fs::remove_all(dir); }
};
} // namespace

TEST_F(DemoScreenshot, ShowsClearColourQuadAndText)
{
    if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    fs::path shot = dir / "out.png", log = dir / "run.log";
    // A virtual display large enough that the default window shows the logical screen at its own size.
    std::string cmd = "xvfb-run -a -n " + sweet::test::XvfbServerNum() + " -s '-screen 0 1600x2000x24' '" +
                      std::string(SWEET_GAME_EXE) + "' --scene Demo --screenshot '" + shot.string() +
                      "' --at 1 --save-dir '" + (dir / "save").string() + "' > '" + log.string() + "' 2>&1";
    int rc = std::system(cmd.c_str());
    std::ifstream in(log);
    std::string output((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (output.find("window build is not available yet") != std::string::npos)
        GTEST_SKIP() << "the runner has no window build yet";
    ASSERT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 0) << "the run failed:\n" << output;
    ASSERT_TRUE(fs::exists(shot)) << output;

    Picture pic;
    int n = 0;
    pic.px.reset(stbi_load(shot.string().c_str(), &pic.w, &pic.h, &n, 4));
    ASSERT_NE(pic.px, nullptr);
    ASSERT_EQ(pic.w, 750);
    ASSERT_EQ(pic.h, 1334);

    // The main camera's background (#3F7FD9) where nothing is drawn.
    for (auto [x, y] : {std::pair{375, 250}, std::pair{60, 1120}, std::pair{700, 480}})
        EXPECT_TRUE(Near(pic.At(x, y), 0x3F, 0x7F, 0xD9, 3))
            << "clear colour at " << x << "," << y << ": " << Describe(pic.At(x, y));
    // The solid quad (#7BE0A5), 200 x 120 at (30, 200) from the top-left.
    for (auto [x, y] : {std::pair{130, 260}, std::pair{40, 210}, std::pair{220, 310}})
        EXPECT_TRUE(Near(pic.At(x, y), 0x7B, 0xE0, 0xA5, 2))
            << "quad at " << x << "," << y << ": " << Describe(pic.At(x, y));
    // White text on the pink Play button (30..244 across, 1164..1284 down): some, not all, pixels are text.
    int white = 0, total = 0;
    for (int y = 1180; y < 1270; ++y)
        for (int x = 45; x < 230; ++x, ++total)
            white += Near(pic.At(x, y), 255, 255, 255, 40);
    EXPECT_GT(white, 300) << "the button caption should be drawn";
    EXPECT_LT(white, total / 2);
    // The Chinese caption on the green button (268..482 across).
    int cjk = 0;
    for (int y = 1180; y < 1270; ++y)
        for (int x = 290; x < 460; ++x)
            cjk += Near(pic.At(x, y), 255, 255, 255, 40);
    EXPECT_GT(cjk, 300) << "Chinese text should be drawn from the CJK font";
}
