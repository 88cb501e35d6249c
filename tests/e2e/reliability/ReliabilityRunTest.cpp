// Whole-game runs on the inputs that used to crash, hang, do nothing or lose a save.
#include "support/RunGame.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace sweet::test;
namespace fs = std::filesystem;

namespace
{
int CountNotices(const nlohmann::json& dump, const std::string& fragment)
{
    int n = 0;
    if (dump.contains("notices"))
        for (const auto& s : dump["notices"])
            n += s["text"].get<std::string>().find(fragment) != std::string::npos;
    return n;
}

double SavedOnlineTime(const fs::path& save, const fs::path& dumpFile)
{
    RunResult r = RunGame(
        {"--headless", "--save-dir", save.string(), "--frames", "0", "--dump", dumpFile.string()}, dumpFile);
    EXPECT_EQ(r.exitCode, 0) << r.stderrText;
    const auto& prefs = r.dump["prefs"];
    return prefs.contains("UpgradeOnlineTime") ? prefs["UpgradeOnlineTime"].get<double>() : -1.0;
}
} // namespace

TEST(ReliabilityRun, TimesPastTheLongestRunAreRefusedWithTwoAndTheSaveFolderIsLeftAlone)
{
    TempDir dir;
    dir.Write("late.jsonl", "{\"t\": 1, \"do\": \"down\", \"x\": 0.5, \"y\": 0.5}\n"
                            "{\"t\": 8e7, \"do\": \"up\", \"x\": 0.5, \"y\": 0.5}\n");
    dir.Write("huge.jsonl", "{\"t\": 1e308, \"do\": \"click\", \"path\": \"Canvas/TestButton\"}\n");
    std::string save = (dir / "save").string();
    const struct
    {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"--script", (dir / "late.jsonl").string()}, "late.jsonl:2"},
        {{"--script", (dir / "huge.jsonl").string()}, "huge.jsonl:1"},
        {{"--seconds", "8e7"}, "--seconds"},
        {{"--seconds", "nan"}, "--seconds"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.message);
        std::vector<std::string> args{"--headless", "--save-dir", save};
        args.insert(args.end(), c.args.begin(), c.args.end());
        RunResult r = RunGame(args);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_NE(r.stderrText.find(c.message), std::string::npos) << r.stderrText;
        EXPECT_NE(r.stderrText.find("10000000"), std::string::npos) << "the limit is named: " << r.stderrText;
        EXPECT_FALSE(fs::exists(save));
    }
}

TEST(ReliabilityRun, TheTearDownSaveOfAQuitHeadlessRunIsReadByTheNextRun)
{
    TempDir dir;
    fs::path save = dir / "save";
    RunResult first = RunGame({"--headless", "--save-dir", save.string(), "--seconds", "12", "--dump",
                               (dir / "first.json").string()},
                              dir / "first.json");
    ASSERT_EQ(first.exitCode, 0) << first.stderrText;
    ASSERT_EQ(first.dump["scene"], "IndexScene");
    // The level driver counts play time in memory and writes it only when its scene is torn down.
    double before = first.dump["prefs"].value("UpgradeOnlineTime", 0.0);
    double saved = SavedOnlineTime(save, dir / "second.json");
    EXPECT_GT(saved, before + 5.0);
    EXPECT_LE(saved, 12.0 + 1e-3);
}

TEST(ReliabilityRun, TheTearDownSaveOfAClosedWindowIsReadByTheNextRun)
{
    if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    TempDir dir;
    fs::path save = dir / "save";
    // Asked to quit while it plays in its window (SDL turns the request into the same quit event as the
    // window's close button), the game leaves its loop and tears its scenes down.
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0)
    {
        setpgid(0, 0);
        std::string log = (dir / "window.log").string();
        freopen(log.c_str(), "w", stderr);
        std::string display = XvfbServerNum();
        execlp("xvfb-run", "xvfb-run", "-a", "-n", display.c_str(), "-s", "-screen 0 800x1400x24",
               SWEET_GAME_EXE, "--save-dir", save.c_str(), nullptr);
        _exit(127);
    }
    // Wait until the game has started (its boot writes the save at once), then let the level play a while.
    for (int i = 0; i < 600 && !fs::exists(save / "prefs.sqlite3"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    std::this_thread::sleep_for(std::chrono::seconds(8));
    // xvfb-run passes no signal on; the game is the process of the group that is not xvfb-run or Xvfb.
    std::string find = "pgrep -g " + std::to_string(pid) + " -x sweetshop";
    FILE* p = popen(find.c_str(), "r");
    ASSERT_NE(p, nullptr);
    int gamePid = 0;
    if (fscanf(p, "%d", &gamePid) != 1) gamePid = 0;
    pclose(p);
    ASSERT_GT(gamePid, 0) << "the window build did not start";
    kill(gamePid, SIGTERM);
    int status = 0;
    for (int i = 0; i < 300 && waitpid(pid, &status, WNOHANG) == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (waitpid(pid, &status, WNOHANG) == 0)
    {
        kill(-pid, SIGKILL);
        waitpid(pid, &status, 0);
        FAIL() << "the game did not quit";
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    // Before the store outlived the scenes this was never written at all.
    EXPECT_GT(SavedOnlineTime(save, dir / "after.json"), 0.0);
}

TEST(ReliabilityRun, ADamagedSaveStartsTheGameKeepsItAsideAndSaysSoOnce)
{
    TempDir dir;
    fs::path save = dir / "save";
    // A real save, then cut short as a full disk or a lost write leaves it.
    RunResult made =
        RunGame({"--headless", "--save-dir", save.string(), "--frames", "1", "--pref", "GameCoin=int:250"});
    ASSERT_EQ(made.exitCode, 0) << made.stderrText;
    fs::resize_file(save / "prefs.sqlite3", 1000);
    fs::remove(save / "prefs.sqlite3-wal");

    RunResult first = RunGame({"--headless", "--save-dir", save.string(), "--seconds", "5", "--dump",
                               (dir / "first.json").string()},
                              dir / "first.json");
    ASSERT_EQ(first.exitCode, 0) << first.stderrText;
    EXPECT_EQ(first.dump["scene"], "IndexScene");
    EXPECT_EQ(CountNotices(first.dump, "saved game was damaged"), 1) << first.dump["notices"].dump();
    auto warnings = LogTexts(first.dump, "warning");
    EXPECT_EQ(std::count_if(warnings.begin(), warnings.end(),
                            [](const std::string& w) { return w.find("is damaged") != std::string::npos; }),
              1);
    int aside = 0;
    for (const auto& e : fs::directory_iterator(save))
        aside += e.path().filename().string().rfind("prefs.sqlite3.damaged-", 0) == 0;
    EXPECT_EQ(aside, 1);

    RunResult second = RunGame({"--headless", "--save-dir", save.string(), "--seconds", "5", "--dump",
                                (dir / "second.json").string()},
                               dir / "second.json");
    ASSERT_EQ(second.exitCode, 0) << second.stderrText;
    EXPECT_EQ(CountNotices(second.dump, "saved game was damaged"), 0);
    EXPECT_TRUE(second.dump["prefs"].contains("first_login_time"))
        << "the fresh store keeps this run's writes";
}
