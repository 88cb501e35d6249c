// The desktop comforts: the pause on Escape (time stands still, Resume and Quit), full screen on F11 and a
// window that opens where it was left.
#include "support/Picture.h"
#include "support/RunGame.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>

using namespace sweet::test;
namespace fs = std::filesystem;

namespace
{
struct Step
{
    double t;
    std::string json; // the action's own fields
};

std::string Script(const std::vector<Step>& steps)
{
    std::string out;
    for (const Step& s : steps)
        out += "{\"t\": " + std::to_string(s.t) + ", " + s.json + "}\n";
    return out;
}
} // namespace

TEST(Desktop, EscapeStopsTheGamesTimeUntilResumedAndQuitEndsTheRun)
{
    TempDir dir;
    const std::string esc = "\"do\": \"key\", \"key\": \"Escape\"";
    struct Case
    {
        const char* name;
        std::vector<Step> steps;
        int frames;
        bool paused;
        double gameTime; // scaled seconds the game lived through
        int lastFrame;
    };
    const Case cases[] = {
        {"paused", {{0.5, esc}}, 60, true, 0.5, 60},
        {"resumedByEscape", {{0.5, esc}, {1.0, esc}}, 60, false, 1.5, 60},
        {"resumedByTheButton",
         {{0.5, esc}, {1.0, "\"do\": \"click\", \"path\": \"PauseMenu/Panel/Resume\""}},
         60,
         false,
         1.5,
         60},
        {"quit",
         {{0.5, esc}, {1.0, "\"do\": \"click\", \"path\": \"PauseMenu/Panel/Quit\""}},
         300,
         true,
         0.5,
         31},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        dir.Write("play.jsonl", Script(c.steps));
        auto r = RunGame({"--headless", "--save-dir", (dir / c.name).string(), "--scene", "TestScene",
                          "--script", (dir / "play.jsonl").string(), "--frames", std::to_string(c.frames),
                          "--dump", (dir / "out.json").string()},
                         dir / "out.json");
        ASSERT_EQ(r.exitCode, 0) << r.stderrText;
        EXPECT_EQ(r.dump["pause"]["paused"], c.paused);
        EXPECT_NEAR(r.dump["pause"]["gameTime"].get<double>(), c.gameTime, 0.04);
        EXPECT_EQ(r.dump["frame"], c.lastFrame);
        EXPECT_EQ(r.dump["pause"]["timeScale"], c.paused ? 0.0 : 1.0);
    }
}

TEST(Desktop, TheWindowGoesFullScreenOnF11AndOpensWhereItWasLeft)
{
    if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    TempDir dir;
    const std::string window = XvfbPrefix();
    std::string save = (dir / "save").string();
    dir.Write("f11.jsonl", Script({{0.2, "\"do\": \"key\", \"key\": \"F11\""}}));
    auto full =
        RunGame({"--save-dir", save, "--windowed", "300x534", "--scene", "TestScene", "--script",
                 (dir / "f11.jsonl").string(), "--frames", "15", "--dump", (dir / "full.json").string()},
                dir / "full.json", window);
    ASSERT_EQ(full.exitCode, 0) << full.stderrText;
    EXPECT_EQ(full.dump["window"]["fullscreen"], true);
    // A second F11 brings the window back.
    dir.Write("f11twice.jsonl", Script({{0.2, "\"do\": \"key\", \"key\": \"F11\""},
                                        {0.4, "\"do\": \"key\", \"key\": \"F11\""}}));
    auto back = RunGame({"--save-dir", (dir / "save2").string(), "--windowed", "300x534", "--scene",
                         "TestScene", "--script", (dir / "f11twice.jsonl").string(), "--frames", "20",
                         "--dump", (dir / "back.json").string()},
                        dir / "back.json", window);
    ASSERT_EQ(back.exitCode, 0) << back.stderrText;
    EXPECT_EQ(back.dump["window"]["fullscreen"], false);

    // The size it was given is kept (full screen keeps the placement it had before) and comes back.
    std::ifstream placement(fs::path(save) / "window.txt");
    int x = 0, y = 0, w = 0, h = 0;
    ASSERT_TRUE(placement >> x >> y >> w >> h);
    EXPECT_EQ(w, 300);
    EXPECT_EQ(h, 534);

    // A damaged placement file is ignored: the window opens at its default size.
    std::ofstream(fs::path(save) / "window.txt") << "12 x\n";
    auto again = RunGame({"--save-dir", save, "--scene", "TestScene", "--frames", "3"}, {}, window);
    EXPECT_EQ(again.exitCode, 0) << again.stderrText;
}

TEST(Desktop, InAWindowEscapeDimsAStillGameUnderThePause)
{
    if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    TempDir dir;
    // The level scene: its guest walks in and its hint pulses, so a game that still ran would change.
    dir.Write("pause.jsonl", Script({{1.5, "\"do\": \"key\", \"key\": \"Escape\""}}));
    auto r = RunGame({"--save-dir", (dir / "save").string(), "--windowed", "300x534", "--script",
                      (dir / "pause.jsonl").string(), "--screenshot", (dir / "shot-%.png").string(), "--at",
                      "1.4,3,4", "--dump", (dir / "out.json").string()},
                     dir / "out.json", XvfbPrefix());
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    EXPECT_EQ(r.dump["pause"]["paused"], true);
    EXPECT_NEAR(r.dump["pause"]["gameTime"].get<double>(), 1.5, 0.04);

    Picture before(dir / "shot-1.4.png"), paused(dir / "shot-3.png"), later(dir / "shot-4.png");
    ASSERT_NE(before.px, nullptr);
    ASSERT_NE(paused.px, nullptr);
    ASSERT_NE(later.px, nullptr);
    // The dimming panel darkens the whole picture (its two light buttons stay a small part of it) ...
    EXPECT_LT(paused.Mean(), 0.7 * before.Mean());
    // ... over a game that stands still.
    EXPECT_TRUE(paused.SameAs(later));
}
