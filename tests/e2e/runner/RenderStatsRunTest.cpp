// The frame statistics in the dump: counted in the window (with the pixels each part shades when asked),
// and frames alone headless, where the wall clock would make two dumps of one run differ.
#include "support/RunGame.h"

#include <cstdlib>
#include <gtest/gtest.h>

using sweet::test::RunGame;
using sweet::test::TempDir;

TEST(RenderStatsRun, TheWindowCountsDrawsTrianglesStatesAndPixelsByPart)
{
    if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    TempDir dir;
    auto r =
        RunGame({"--scene", "Demo", "--seconds", "1", "--windowed", "750x1334", "--fps", "--count-pixels",
                 "--save-dir", (dir / "save").string(), "--dump", (dir / "d.json").string()},
                dir / "d.json", sweet::test::XvfbPrefix());
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    const nlohmann::json& s = r.dump["render"];
    ASSERT_TRUE(s.is_object()) << r.dump.dump();
    EXPECT_EQ(s["backend"], "OpenGL");
    EXPECT_EQ(s["frames"], 30);
    EXPECT_GT(s["fps"].get<double>(), 0);
    // The demo draws meshes, a particle cloud, effects, a line, a preview camera and its interface.
    EXPECT_GE(s["drawCalls"]["last"].get<int>(), 8);
    EXPECT_GT(s["triangles"]["last"].get<int>(), 1000);
    EXPECT_GT(s["stateChanges"]["last"].get<int>(), 0);
    EXPECT_EQ(s["perFrame"]["drawCalls"].size(), 30u);
    const nlohmann::json& parts = s["pixelsByPart"];
    for (const char* part : {"opaque", "liquid", "effects", "interface"})
        EXPECT_GT(parts[part]["last"].get<int>(), 0) << part << " shades pixels in the demo";
    // The green quad alone covers 200 x 120 pixels of the interface; the whole frame shades less than
    // five times the window (the preview's texture is small).
    EXPECT_GT(parts["interface"]["last"].get<int>(), 200 * 120);
    EXPECT_LT(s["pixels"]["last"].get<int>(), 5 * 750 * 1334);
    EXPECT_EQ(s["pixels"]["last"].get<int>(),
              parts["opaque"]["last"].get<int>() + parts["liquid"]["last"].get<int>() +
                  parts["transparent"]["last"].get<int>() + parts["effects"]["last"].get<int>() +
                  parts["interface"]["last"].get<int>());
}

TEST(RenderStatsRun, HeadlessTheDumpCountsFramesButNoWallClock)
{
    TempDir dir;
    auto r = RunGame({"--headless", "--scene", "Demo", "--frames", "12", "--save-dir",
                      (dir / "save").string(), "--dump", (dir / "d.json").string()},
                     dir / "d.json");
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    EXPECT_EQ(r.dump["render"], (nlohmann::json{{"backend", "null"}, {"frames", 12}}));
}
