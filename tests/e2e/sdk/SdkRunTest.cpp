/*
 * Runs the game headless from its command line and checks what its SDK side does: start-up
 * reports, the banner's state, warnings and exit codes. A test builds its arguments around a fresh
 * TempDir, hands them to RunGame, and reads back the exit code, stderr and, where a dump path is
 * given, the JSON dump. The save folder lies inside that directory, so two runs within one test
 * share saved progress while separate tests start from nothing.
 */
#include "support/RunGame.h"

#include <fstream>
#include <gtest/gtest.h>

using namespace sweet::test;

namespace
{
/// The shipped game data with some ad settings replaced, written into dir.
std::string GameDataWith(const TempDir& dir, const nlohmann::json& adsConfig)
{
    // Keys already in adsConfig are replaced and new ones added; the rest of the data stays as
    // shipped, so passing masterSwitch = 0 changes that one setting.
    std::ifstream in(std::string(SWEET_SOURCE_DIR) + "/resources/data/game_data.json");
    nlohmann::json data = nlohmann::json::parse(in);
    for (const auto& [key, value] : adsConfig.items())
        data["adsConfig"][key] = value;
    std::string file = (dir / "game_data.json").string();
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before its path is handed to the game.
    std::ofstream(file) << data.dump();
    return file;
}

std::vector<nlohmann::json> ReportsFile(const TempDir& dir)
{
    std::vector<nlohmann::json> out;
    std::ifstream in(dir / "save/kelosdk_reports.jsonl");
    // With exceptions off, a broken line becomes a discarded value, so the caller's comparison
    // fails instead of the parse throwing. A missing file gives an empty list.
    for (std::string line; std::getline(in, line);)
        out.push_back(nlohmann::json::parse(line, nullptr, false));
    return out;
}

// The json member is a string that holds JSON text, so it is compared character by character, not
// as parsed content.
const nlohmann::json kNewbie = {{"event", "newbie_guide"}, {"json", R"({"stepid":"101"})"}};
const nlohmann::json kLogin = {{"event", "login"}, {"json", R"({"uuid":"0"})"}};
} // namespace

TEST(SdkRun, StartUpReportsReachTheLibraryAndItsFileAcrossRuns)
{
    TempDir dir;
    std::vector<std::string> args = {"--headless", "--save-dir", (dir / "save").string(),    "--frames",
                                     "60",         "--dump",     (dir / "out.json").string()};
    RunResult first = RunGame(args, dir / "out.json");
    ASSERT_EQ(first.exitCode, 0) << first.stderrText;
    EXPECT_EQ(first.dump["reports"], nlohmann::json::array({kNewbie, kLogin}));
    EXPECT_EQ(first.dump["ads"]["banner"], "shown");
    EXPECT_TRUE(LogTexts(first.dump, "warning").empty());

    // The save folder is kept between the runs, so the second one no longer counts as a new player
    // and reports just the login.
    RunResult second = RunGame(args, dir / "out.json");
    ASSERT_EQ(second.exitCode, 0) << second.stderrText;
    EXPECT_EQ(second.dump["reports"], nlohmann::json::array({kLogin}));
    // The stand-in library appends what it was handed to the save folder, run after run.
    std::vector<nlohmann::json> file = ReportsFile(dir);
    EXPECT_EQ(file, (std::vector<nlohmann::json>{kNewbie, kLogin, kLogin}));
}

TEST(SdkRun, MasterSwitchOffLoadsTheBannerButNeverShowsIt)
{
    TempDir dir;
    RunResult r = RunGame({"--headless", "--save-dir", (dir / "save").string(), "--game-data",
                           GameDataWith(dir, {{"masterSwitch", 0}}), "--frames", "90", "--dump",
                           (dir / "out.json").string()},
                          dir / "out.json");
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    EXPECT_EQ(r.dump["ads"]["banner"], "loaded");
    EXPECT_TRUE(r.dump["ads"]["shows"].empty());
}

TEST(SdkRun, NoAdvertisementsMeansNoBanner)
{
    TempDir dir;
    RunResult r = RunGame({"--headless", "--save-dir", (dir / "save").string(), "--ads", "none", "--frames",
                           "60", "--dump", (dir / "out.json").string()},
                          dir / "out.json");
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    EXPECT_EQ(r.dump["ads"]["banner"], "none");
    EXPECT_TRUE(LogTexts(r.dump, "warning").empty());
}

TEST(SdkRun, AFailedSdkStartUpIsOneWarningAndPlayGoesOn)
{
    TempDir dir;
    RunResult r = RunGame({"--headless", "--save-dir", (dir / "save").string(), "--frames", "60", "--dump",
                           (dir / "out.json").string()},
                          dir / "out.json", "KELOSDK_FAIL_INIT=3 ");
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    EXPECT_EQ(r.dump["scene"], "IndexScene");
    std::vector<std::string> warnings = LogTexts(r.dump, "warning");
    // This must be an ASSERT, because the next check reads warnings[0].
    ASSERT_EQ(warnings.size(), 1u);
    // rfind from position 0 can match only at the very start, which makes this a prefix test; the
    // text after the prefix is left open.
    EXPECT_EQ(warnings[0].rfind("libNativeKeloSDK, InitApp, Exception: ", 0), 0u) << warnings[0];
    EXPECT_EQ(r.dump["reports"], nlohmann::json::array({kNewbie, kLogin}))
        << "reports go through all the same";
}

TEST(SdkRun, BadAdOptionsExitWithTwo)
{
    TempDir dir;
    for (auto args : {std::vector<std::string>{"--ads", "maybe"},
                      std::vector<std::string>{"--ads-reward", "1"}, std::vector<std::string>{"--ads"}})
    {
        // The common arguments go in front so that the option under test stays last. In the third
        // case --ads then ends the command line with no value after it.
        args.insert(args.begin(), {"--headless", "--save-dir", (dir / "save").string()});
        RunResult r = RunGame(args);
        EXPECT_EQ(r.exitCode, 2) << args.back();
        EXPECT_NE(r.stderrText.find("--ads"), std::string::npos) << r.stderrText;
    }
    // The options are refused before the save folder is created.
    EXPECT_FALSE(std::filesystem::exists(dir / "save"));
}
