// Window runs under a virtual display: several screenshots in one run, and a recorded scripted run that
// replays headless to the same dump.
#include "support/Picture.h"
#include "support/RunGame.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>

using namespace sweet::test;
namespace fs = std::filesystem;

namespace
{
class WindowRun : public testing::Test
{
protected:
    void SetUp() override
    {
        if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0)
            GTEST_SKIP() << "xvfb-run is not installed";
    }
    /// The game in a window on a virtual display; the dummy sound driver keeps the log the same as a
    /// headless run's on a machine without a sound card.
    static RunResult RunWindow(const std::vector<std::string>& args, const fs::path& dump = {})
    {
        return RunGame(args, dump, XvfbPrefix());
    }
    TempDir dir;
};
} // namespace

TEST_F(WindowRun, SeveralScreenshotsInOneRunAndATimeNeverReached)
{
    // A small window keeps the software-drawn frames quick; the game still runs its logical screen.
    RunResult r = RunWindow({"--save-dir", (dir / "save").string(), "--windowed", "300x534", "--screenshot",
                             (dir / "shot-%.png").string(), "--at", "12,2,6"});
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    std::vector<std::unique_ptr<Picture>> shots;
    for (const char* t : {"2", "6", "12"})
    {
        SCOPED_TRACE(t);
        ASSERT_TRUE(fs::exists(dir / ("shot-" + std::string(t) + ".png")));
        shots.push_back(std::make_unique<Picture>(dir / ("shot-" + std::string(t) + ".png")));
        ASSERT_NE(shots.back()->px, nullptr);
        EXPECT_EQ(shots.back()->w, 300);
        EXPECT_EQ(shots.back()->h, 534);
    }
    // The guest walks in and the hint pulses: three moments, three pictures.
    EXPECT_FALSE(shots[0]->SameAs(*shots[1]));
    EXPECT_FALSE(shots[1]->SameAs(*shots[2]));
    EXPECT_FALSE(shots[0]->SameAs(*shots[2]));

    // The frames run out after 0.1 s and before 2 s: the first picture is written, the second is an error.
    fs::remove_all(dir / "save");
    RunResult early =
        RunWindow({"--save-dir", (dir / "save").string(), "--windowed", "300x534", "--screenshot",
                   (dir / "early-%.png").string(), "--at", "0.1,2", "--frames", "10"});
    EXPECT_EQ(early.exitCode, 1) << early.stderrText;
    EXPECT_TRUE(fs::exists(dir / "early-0.1.png"));
    EXPECT_FALSE(fs::exists(dir / "early-2.png"));
    EXPECT_NE(early.stderrText.find("sweetshop: the run ended before the screenshot at 2 s\n"),
              std::string::npos)
        << early.stderrText;
}

TEST_F(WindowRun, ARecordedScriptedRunReplaysHeadlessToTheSameDump)
{
    dir.Write("play.jsonl", "{\"t\": 0.1, \"do\": \"down\", \"x\": 0.5, \"y\": 0.5}\n"
                            "{\"t\": 0.2, \"do\": \"move\", \"x\": 0.3, \"y\": 0.41}\n"
                            "{\"t\": 0.3, \"do\": \"up\", \"x\": 0.25, \"y\": 0.4}\n"
                            "{\"t\": 0.4, \"do\": \"click\", \"path\": \"Canvas/TestButton\"}\n"
                            "{\"t\": 0.5, \"do\": \"key\", \"key\": \"escape\"}\n"
                            "{\"t\": 0.6, \"do\": \"down\", \"x\": 0.7, \"y\": 0.2, \"finger\": true}\n"
                            "{\"t\": 0.7, \"do\": \"up\", \"x\": 0.7, \"y\": 0.2, \"finger\": true}\n");
    std::vector<std::string> common{"--scene", "TestScene", "--seconds", "1",
                                    "--seed",  "7",         "--pref",    "Coins=int:3"};
    std::vector<std::string> record = common;
    for (const std::string& a :
         {std::string("--save-dir"), (dir / "save1").string(), std::string("--script"),
          (dir / "play.jsonl").string(), std::string("--record"), (dir / "rec.jsonl").string(),
          std::string("--dump"), (dir / "window.json").string()})
        record.push_back(a);
    RunResult window = RunWindow(record, dir / "window.json");
    ASSERT_EQ(window.exitCode, 0) << window.stderrText;
    EXPECT_EQ(window.dump["prefs"]["TestClicks"], 1);
    EXPECT_EQ(window.dump["prefs"]["TestKeys"], "Escape");

    // The first line says what the run started from.
    std::ifstream in(dir / "rec.jsonl");
    std::string first;
    std::getline(in, first);
    ASSERT_EQ(first.rfind("# ", 0), 0u) << first;
    nlohmann::json start = nlohmann::json::parse(first.substr(2), nullptr, false);
    ASSERT_TRUE(start.is_object()) << first;
    EXPECT_EQ(start["seed"], 7);
    EXPECT_EQ(start["prefs"], (nlohmann::json{{"Coins", 3}}));
    ASSERT_TRUE(start["now"].is_string());

    std::vector<std::string> replay = common;
    for (const std::string& a :
         {std::string("--headless"), std::string("--save-dir"), (dir / "save2").string(),
          std::string("--script"), (dir / "rec.jsonl").string(), std::string("--now"),
          start["now"].get<std::string>(), std::string("--dump"), (dir / "replay.json").string()})
        replay.push_back(a);
    RunResult headless = RunGame(replay, dir / "replay.json");
    ASSERT_EQ(headless.exitCode, 0) << headless.stderrText;
    // The sound output keeps its own record only when it has no device to play on (headless); every
    // section of the game's own is the same.
    ASSERT_TRUE(window.dump["audioOutput"].empty());
    headless.dump.erase("audioOutput");
    window.dump.erase("audioOutput");
    // So does the renderer: what drawing cost in the window, only the frame count headless.
    EXPECT_EQ(window.dump["render"]["backend"], "OpenGL");
    EXPECT_EQ(window.dump["render"]["frames"], headless.dump["render"]["frames"]);
    headless.dump.erase("render");
    window.dump.erase("render");
    EXPECT_EQ(headless.dump, window.dump);
}
