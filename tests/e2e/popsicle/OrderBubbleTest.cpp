// The guest's order bubble: shown while the guest waits for the first tap, gone once play begins so it
// never sits over the making, result or unlock panels.
#include "support/RunGame.h"

#include <fstream>
#include <gtest/gtest.h>

using namespace sweet::test;

namespace
{
nlohmann::json DumpAt(const TempDir& dir, double seconds)
{
    std::ofstream(dir / "script.jsonl") << "{\"t\": 5, \"do\": \"down\", \"x\": 0.5, \"y\": 0.5}\n"
                                           "{\"t\": 5.1, \"do\": \"up\", \"x\": 0.5, \"y\": 0.5}\n";
    std::error_code ec;
    std::filesystem::remove_all(dir / "save", ec);
    RunResult r = RunGame({"--headless", "--save-dir", (dir / "save").string(), "--script",
                           (dir / "script.jsonl").string(), "--seconds", std::to_string(seconds), "--dump",
                           (dir / "out.json").string()},
                          dir / "out.json");
    EXPECT_EQ(r.exitCode, 0) << r.stderrText;
    return r.dump;
}
} // namespace

TEST(OrderBubble, ShownWhileTheGuestWaitsAndHiddenOnceThePlayerStarts)
{
    TempDir dir;
    nlohmann::json before = DumpAt(dir, 4.0);
    ASSERT_TRUE(before["guest"].is_object());
    EXPECT_TRUE(before["guest"]["bubbleShown"].get<bool>());

    nlohmann::json after = DumpAt(dir, 8.0);
    ASSERT_TRUE(after["guest"].is_object());
    EXPECT_EQ(after["phase"], "ChooseModel");
    EXPECT_FALSE(after["guest"]["bubbleShown"].get<bool>());
    EXPECT_TRUE(LogTexts(after, "error").empty()) << LogTexts(after, "error").front();
}
