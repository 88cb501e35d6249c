// The result and unlock panels in whole runs of the game: the built-in player plays levels through both
// panels, with the saved queue position and the content set up for each rule of the unlock queue.
#include "support/RunGame.h"

#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace sweet::test;
using nlohmann::json;

namespace
{
// Reads the data file from the source tree anew on each call, so a test can change one value in
// its own copy and hand it to Play. A file that can't be read or parsed makes json::parse throw,
// which fails the test.
json ShippedData()
{
    std::ifstream in(std::string(SWEET_SOURCE_DIR) + "/resources/data/game_data.json");
    return json::parse(in);
}

/// "1," for the first n items (those unlocked from the start), plus the ids given, "0," for the rest.
std::string Flags(int unlockedFromStart, const std::vector<int>& alsoUnlocked = {})
{
    // Each of the 59 entries is a digit and a comma, so id n has its digit at index 2 * (n - 1),
    // the place Flag reads. Flags(16, {17, 18}) sets ids 1 to 18 and clears 19 to 59; an extra id
    // outside 1 to 59 changes nothing.
    std::string text;
    for (int id = 1; id <= 59; ++id)
    {
        bool on = id <= unlockedFromStart;
        for (int other : alsoUnlocked)
            on = on || other == id;
        text += on ? "1," : "0,";
    }
    return text;
}

class ResultRun : public ::testing::Test
{
protected:
    /// Plays levels with the built-in player; prefs are "Key=type:value".
    json Play(int levels, const std::vector<std::string>& prefs = {}, const json* data = nullptr)
    {
        std::vector<std::string> args{
            "--headless",           "--save-dir", (dir / "save").string(),    "--autoplay",
            std::to_string(levels), "--dump",     (dir / "out.json").string()};
        for (const std::string& p : prefs)
            args.insert(args.end(), {"--pref", p});
        if (data)
        {
            dir.Write("game_data.json", data->dump());
            args.insert(args.end(), {"--game-data", (dir / "game_data.json").string()});
        }
        RunResult r = RunGame(args, dir / "out.json");
        EXPECT_EQ(r.exitCode, 0) << r.stderrText;
        EXPECT_TRUE(r.dump.is_object()) << "no dump written";
        return r.dump;
    }
    static std::vector<json> Processes(const json& dump)
    {
        std::vector<json> out;
        for (const json& r : dump["reports"])
            if (r["event"] == "process") out.push_back(json::parse(r["json"].get<std::string>()));
        return out;
    }
    static char Flag(const json& dump, int id)
    {
        return dump["prefs"]["IsUnlock"].get<std::string>()[2 * (static_cast<size_t>(id) - 1)];
    }

    TempDir dir;
};

TEST_F(ResultRun, ThreeLevelsGoThroughBothPanelsIntoTheFourth)
{
    json d = Play(3);
    ASSERT_TRUE(d.contains("autoplay"));
    ASSERT_EQ(d["autoplay"].size(), 3u);
    EXPECT_EQ(d["scene"], "IndexScene");
    const json& p = d["prefs"];
    EXPECT_EQ(p["GameLevel"], 4);
    // Watermelon (order 1, two levels) is won on level 2; Chocolate Dip is halfway after level 3.
    EXPECT_EQ(p["UnlockOrder"], 2);
    EXPECT_EQ(p["UnlockDegree"], 1);
    EXPECT_EQ(p["LastLevel"], 3);
    EXPECT_EQ(Flag(d, 17), '1');
    EXPECT_EQ(Flag(d, 18), '0');
    // Level 2 records 100 percent for item 17 while order and degree have already moved on to 2
    // and 0, so the last two describe the queue after the level and the first two what the panel
    // shows. The extra parentheses keep the macro from splitting the braced lists at their commas.
    EXPECT_EQ(
        d["unlockPanel"],
        (json::array({
            {{"level", 1}, {"view", "Locked"}, {"item", 17}, {"percent", 50}, {"order", 1}, {"degree", 1}},
            {{"level", 2}, {"view", "Unlocked"}, {"item", 17}, {"percent", 100}, {"order", 2}, {"degree", 0}},
            {{"level", 3}, {"view", "Locked"}, {"item", 18}, {"percent", 50}, {"order", 2}, {"degree", 1}},
        })));

    // Every level's coins are in the balance: stars times a draw of [10, 21).
    int total = 0;
    for (const json& level : d["autoplay"])
    {
        int stars = level["stars"], coins = level["coins"];
        // A draw is 10 to 20, so three stars give 30 to 60 coins. With no stars the product would
        // be 0, yet the level must still pay between 1 and 10.
        EXPECT_GE(coins, std::max(1, stars * 10));
        EXPECT_LE(coins, stars == 0 ? 10 : stars * 20);
        total += coins;
    }
    EXPECT_EQ(p["GameCoin"], total);

    std::vector<json> process = Processes(d);
    // Three levels make four reports because level 2, which unlocks the item, sends a second one
    // with scene "2". The expected values are strings, as a JSON number would not equal them.
    ASSERT_EQ(process.size(), 4u);
    const char* scenes[] = {"1", "1", "2", "1"};
    const char* levelsAt[] = {"1", "2", "2", "3"};
    const char* decorate[] = {"1", "1", "2", "2"};
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ(process[i]["scene"], scenes[i]) << i;
        EXPECT_EQ(process[i]["level"], levelsAt[i]) << i;
        EXPECT_EQ(process[i]["decorate"], decorate[i]) << i;
    }
}

TEST_F(ResultRun, ReplayingTheLevelJustFinishedShowsProgressWithoutAddingIt)
{
    // LastLevel equal to GameLevel marks the level as already counted. The degree therefore stays
    // 0 and the panel shows 0 percent, while GameLevel still moves on to 3.
    json d = Play(1, {"GameLevel=int:2", "LastLevel=int:2", "UnlockOrder=int:2", "UnlockDegree=int:0",
                      "IsUnlock=string:" + Flags(17)});
    ASSERT_EQ(d["unlockPanel"].size(), 1u);
    EXPECT_EQ(d["unlockPanel"][0]["view"], "Locked");
    EXPECT_EQ(d["unlockPanel"][0]["item"], 18);
    EXPECT_EQ(d["unlockPanel"][0]["percent"], 0);
    EXPECT_EQ(d["prefs"]["UnlockDegree"], 0);
    EXPECT_EQ(d["prefs"]["GameLevel"], 3);
}

TEST_F(ResultRun, AnItemWonElsewhereIsSkippedAndItsSuccessorStartsFromNothing)
{
    json data = ShippedData();
    // The array counts from 0, so index 18 holds item 19. Needing two levels, it shows 50 percent
    // after one; had the degree of 1 saved for item 18 been carried over, it would reach 2 of 2
    // and unlock.
    data["unlockGoods"][18]["levelNum"] = 2; // Taiyaki, order 3
    // Chocolate Dip (order 2) was won on the prize wheel; it had one level of progress.
    json d = Play(1,
                  {"GameLevel=int:4", "LastLevel=int:3", "UnlockOrder=int:2", "UnlockDegree=int:1",
                   "IsUnlock=string:" + Flags(16, {17, 18})},
                  &data);
    ASSERT_EQ(d["unlockPanel"].size(), 1u);
    EXPECT_EQ(d["unlockPanel"][0]["view"], "Locked");
    EXPECT_EQ(d["unlockPanel"][0]["item"], 19);
    EXPECT_EQ(d["unlockPanel"][0]["percent"], 50);
    EXPECT_EQ(d["prefs"]["UnlockOrder"], 3);
    EXPECT_EQ(d["prefs"]["UnlockDegree"], 1);
    EXPECT_EQ(Flag(d, 19), '0');
}

TEST_F(ResultRun, ALevelOutsideEveryStageAddsProgressButShowsNoPanel)
{
    json data = ShippedData();
    data["levelDegrees"].erase(0); // levels 1 to 5 belong to no stage now
    json d = Play(1, {}, &data);
    ASSERT_EQ(d["unlockPanel"].size(), 1u);
    // The level still leaves one entry in the dump's list, marked "outside", so the size alone
    // doesn't tell that no panel was shown.
    EXPECT_EQ(d["unlockPanel"][0]["view"], "outside");
    EXPECT_EQ(d["prefs"]["UnlockDegree"], 1);
    EXPECT_EQ(d["prefs"]["LastLevel"], 1);
    EXPECT_EQ(d["prefs"]["GameLevel"], 2);
    for (const json& p : Processes(d))
        EXPECT_NE(p["scene"], "2");
}

TEST_F(ResultRun, TheFirstLevelReplayedFillsToHalf)
{
    json data = ShippedData();
    // Three levels keep the two cases apart: the first play shows 1 of 3, or 33 percent, whereas
    // with two levels it would show 50, just like the replay.
    data["unlockGoods"][16]["levelNum"] = 3; // Watermelon needs three levels
    json first = Play(1, {}, &data);
    ASSERT_EQ(first["unlockPanel"].size(), 1u);
    EXPECT_EQ(first["unlockPanel"][0]["percent"], 33);

    TempDir again;
    // Play saves under dir, so swapping the paths gives the replay an empty folder and leaves the
    // first run's save out of it.
    std::swap(dir.path, again.path);
    json replay = Play(1, {"GameLevel=int:1", "LastLevel=int:1", "UnlockDegree=int:1"}, &data);
    ASSERT_EQ(replay["unlockPanel"].size(), 1u);
    EXPECT_EQ(replay["unlockPanel"][0]["view"], "Locked");
    EXPECT_EQ(replay["unlockPanel"][0]["percent"], 50);
    // The replay fills the picture to 50 but adds nothing: the degree is still the 1 passed in.
    EXPECT_EQ(replay["prefs"]["UnlockDegree"], 1);
}

} // namespace
