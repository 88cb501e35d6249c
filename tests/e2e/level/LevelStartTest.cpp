// Level choice and start through the headless runner: which global level and recipe a load plays, the
// recent-level history kept across runs in one save folder, retries and the time until the first tap.
#include "support/RunGame.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

using namespace sweet::test;
using nlohmann::json;

namespace
{
// A small fixed level list, so the expected ids and recipes do not depend on the shipped game
// data.
const std::string kTenLevels = std::string(SWEET_SOURCE_DIR) + "/tests/e2e/level/fixtures/ten_levels.json";

/// One load of the level scene for the given seconds, in a save folder that persists between calls.
json PlayLevel(const std::filesystem::path& save, const std::filesystem::path& dumpFile, double seconds,
               const std::vector<std::string>& extra = {}, const std::string& gameData = kTenLevels)
{
    std::vector<std::string> args{
        "--headless", "--save-dir", save.string(),           "--scene", "IndexScene",     "--game-data",
        gameData,     "--seconds",  std::to_string(seconds), "--dump",  dumpFile.string()};
    // The caller's options come after the common ones. Without a GameLevel among them, the load
    // goes on from what the save folder holds.
    args.insert(args.end(), extra.begin(), extra.end());
    RunResult r = RunGame(args, dumpFile);
    EXPECT_EQ(r.exitCode, 0) << r.stderrText;
    EXPECT_TRUE(r.dump.is_object()) << "no dump written";
    return r.dump;
}

// Turns the stored list into numbers, oldest first: "11,4,7" gives 11, 4, 7. A missing pref gives
// an empty list, and so does one without any numbers between its commas.
std::vector<int> History(const json& dump)
{
    std::vector<int> ids;
    if (!dump["prefs"].contains("GamePreviousGlobalLevel")) return ids;
    std::stringstream in(dump["prefs"]["GamePreviousGlobalLevel"].get<std::string>());
    std::string piece;
    while (std::getline(in, piece, ','))
        if (!piece.empty()) ids.push_back(std::stoi(piece));
    return ids;
}

bool HasLogLine(const json& dump, const std::string& level, const std::string& fragment)
{
    for (const std::string& text : LogTexts(dump, level))
        if (text.find(fragment) != std::string::npos) return true;
    return false;
}

TEST(LevelStart, FirstRunPlaysGlobalLevelOne)
{
    TempDir dir;
    // One second is enough for the level choice and its prefs, but the guest is still walking in,
    // hence the Prepare phase below.
    json d = PlayLevel(dir / "save", dir / "out.json", 1.0);
    EXPECT_EQ(d["scene"], "IndexScene");
    EXPECT_EQ(d["level"]["globalLevelId"], 1);
    EXPECT_EQ(d["level"]["targetFood"], "Popsicle");
    EXPECT_EQ(d["prefs"]["GamePreviousGlobalLevel"], "1");
    EXPECT_EQ(d["prefs"]["GamePreviousLevel"], "0_1");
    EXPECT_EQ(d["prefs"]["GameResultStar"], 0);
    EXPECT_DOUBLE_EQ(d["level"]["openMouldMaxTimer"].get<double>(), 4.0) << "recipe 1 has its own window";
    EXPECT_EQ(d["phase"], "Prepare");
    EXPECT_FALSE(HasLogLine(d, "error", "recipe")) << d["log"].dump(1);
}

TEST(LevelStart, PicksPastTheSequenceAvoidTheRecentHistory)
{
    // 10 global levels, unRepeatLevelCount 3, "GameLevel" 11: every load draws a level at random.
    TempDir dir;
    std::vector<int> before{11}; // an empty history starts with the saved level itself
    std::vector<int> picks;
    for (int run = 0; run < 8; ++run)
    {
        SCOPED_TRACE(run);
        std::vector<std::string> extra{"--seed", std::to_string(run + 1)};
        // Only the first run sets the level. The later ones read it from the save, which is why
        // GameLevel is checked to be still 11 after each load.
        if (run == 0) extra.insert(extra.end(), {"--pref", "GameLevel=int:11"});
        json d = PlayLevel(dir / "save", dir / "out.json", 0.2, extra);
        std::vector<int> after = History(d);
        ASSERT_FALSE(after.empty());
        // The newest number stands last, so the level just chosen is read from the end.
        int pick = after.back();
        EXPECT_EQ(d["level"]["globalLevelId"], pick);
        EXPECT_GE(pick, 1);
        EXPECT_LE(pick, 10);
        EXPECT_TRUE(std::find(before.begin(), before.end(), pick) == before.end()) << "picked a recent level";
        std::vector<int> expected = before;
        expected.push_back(pick);
        // Starting from 11, picks of 4 and 7 give 11, 4, 7; a further pick of 2 drops the 11 and
        // leaves 4, 7, 2.
        if (expected.size() > 3) expected.erase(expected.begin());
        EXPECT_EQ(after, expected) << "the history keeps at most 3 numbers and drops the oldest";
        EXPECT_EQ(d["prefs"]["GameLevel"], 11);
        picks.push_back(pick);
        before = after;
    }
    // std::unique removes only neighbouring duplicates, so the picks are sorted first. Each pick
    // avoids the three before it, so any four in a row differ and more than three distinct values
    // must appear.
    std::sort(picks.begin(), picks.end());
    EXPECT_GT(std::unique(picks.begin(), picks.end()) - picks.begin(), 3) << "the picks vary";
}

TEST(LevelStart, RetryOfARandomTaiyakiRecipePlaysTheSameRecipe)
{
    // Global level 2 is a taiyaki without a recipe of its own: the recipe is drawn at random.
    TempDir dir;
    json first = PlayLevel(dir / "save", dir / "out.json", 0.2, {"--pref", "GameLevel=int:2", "--seed", "1"});
    EXPECT_EQ(first["level"]["targetFood"], "SnapperBake");
    std::string played = first["prefs"]["GamePreviousLevel"];
    // Asserted because the recipe number is later cut out from behind this two-character prefix.
    ASSERT_EQ(played.rfind("1_", 0), 0u) << played;

    // A seed under which a fresh choice would draw another recipe.
    std::string otherSeed;
    // If the retry used a seed that draws the same recipe anyway, it would pass even without
    // reading the saved one.
    for (int seed = 2; seed < 20 && otherSeed.empty(); ++seed)
    {
        // The search uses its own folders, so the save that the retry needs stays as the first
        // load left it.
        TempDir other;
        json d = PlayLevel(other / "save", other / "out.json", 0.1,
                           {"--pref", "GameLevel=int:2", "--seed", std::to_string(seed)});
        if (d["prefs"]["GamePreviousLevel"] != played) otherSeed = std::to_string(seed);
    }
    ASSERT_FALSE(otherSeed.empty()) << "every seed drew the same recipe";

    // Goes back to the first save folder and gives no GameLevel, so both level and recipe come
    // from what the first load stored.
    json retry =
        PlayLevel(dir / "save", dir / "out.json", 1.0, {"--pref", "GameReset=int:1", "--seed", otherSeed});
    EXPECT_EQ(retry["level"]["targetFood"], "SnapperBake");
    EXPECT_EQ(retry["prefs"]["GamePreviousLevel"], played);
    // The part after the prefix is the recipe id: "1_5" gives 5.
    EXPECT_EQ(retry["level"]["recipeId"], std::stoi(played.substr(2)));
    EXPECT_EQ(retry["level"]["globalLevelId"], 0) << "a retry chooses no global level";
    EXPECT_EQ(retry["prefs"]["GamePreviousGlobalLevel"], first["prefs"]["GamePreviousGlobalLevel"]);
    // Reached after one second already, because a retry has no walk-in to wait for.
    EXPECT_EQ(retry["phase"], "StartOpenMould");
    // The flag is used up by the load, so the next one is not taken for a retry.
    EXPECT_EQ(retry["prefs"]["GameReset"], 0);
    EXPECT_FALSE(HasLogLine(retry, "error", "recipe")) << retry["log"].dump(1);
}

TEST(LevelStart, FirstTapIsTakenAfterTheGuestArrives)
{
    struct Case
    {
        int reset;
        double before, after;
    };
    // A new level takes the tap from about 4 s, a retry from between 0.5 and 0.7 s. Each pair of
    // times lies on either side of that moment.
    for (Case c : {Case{0, 3.9, 4.1}, Case{1, 0.5, 0.7}})
    {
        SCOPED_TRACE(c.reset);
        for (double seconds : {c.before, c.after})
        {
            // A new folder for each run, because the longer run clears GameReset and stores its
            // own progress.
            TempDir dir;
            // A retry needs a recipe to replay.
            json d = PlayLevel(dir / "save", dir / "out.json", seconds,
                               {"--pref", "GameReset=int:" + std::to_string(c.reset), "--pref",
                                "GamePreviousLevel=string:0_2"});
            // Exact comparison of doubles is sound here, as seconds is an unchanged copy of one of
            // the two values.
            bool isDue = seconds == c.after;
            EXPECT_EQ(d["phase"], isDue ? "StartOpenMould" : "Prepare") << seconds;
            // The flag is cleared when the tap becomes possible, not when the scene loads, so the
            // early run still finds its original value.
            EXPECT_EQ(d["prefs"]["GameReset"], isDue ? 0 : c.reset) << seconds;
        }
    }
}

TEST(LevelStart, RetryOfARecipeThatNoLongerExistsChoosesAfresh)
{
    // The values cover a known dessert with a missing recipe, an unknown dessert and text that is
    // not in the stored form at all.
    for (std::string saved : {"0_42", "7_1", "nonsense", ""})
    {
        SCOPED_TRACE(saved);
        TempDir dir;
        json d = PlayLevel(dir / "save", dir / "out.json", 1.0,
                           {"--pref", "GameReset=int:1", "--pref", "GamePreviousLevel=string:" + saved});
        EXPECT_TRUE(HasLogLine(d, "error", "does not exist; choosing the level afresh")) << d["log"].dump(1);
        // The fresh choice is that of a new save: global level 1 with recipe 1 of dessert 0.
        EXPECT_EQ(d["level"]["globalLevelId"], 1);
        EXPECT_EQ(d["prefs"]["GamePreviousLevel"], "0_1");
        EXPECT_EQ(d["phase"], "StartOpenMould") << "the level plays, without the walk-in";
    }
}

TEST(LevelStart, GlobalLevelWithAMissingRecipePlaysRecipeOne)
{
    TempDir dir;
    json d = PlayLevel(dir / "save", dir / "out.json", 4.1, {"--pref", "GameLevel=int:3"});
    EXPECT_TRUE(HasLogLine(d, "error", "recipe 99 of global level 3 does not exist")) << d["log"].dump(1);
    // Only the recipe is replaced; the level keeps its own number.
    EXPECT_EQ(d["level"]["globalLevelId"], 3);
    EXPECT_EQ(d["prefs"]["GamePreviousLevel"], "0_1");
    EXPECT_EQ(d["phase"], "StartOpenMould");
}

TEST(LevelStart, RewardLevelIsPlayedOnceAtItsLevelNumber)
{
    TempDir dir;
    json reward = PlayLevel(dir / "save", dir / "out.json", 0.2, {"--pref", "GameLevel=int:4"});
    EXPECT_EQ(reward["level"]["rewardLevelId"], 1);
    EXPECT_EQ(reward["level"]["globalLevelId"], 1) << "the reward level's record stands in";
    EXPECT_EQ(reward["level"]["targetFood"], "Popsicle");
    EXPECT_EQ(reward["prefs"]["GamePreviousLevel"], "0_3");

    // The second half needs a save that has not seen the first load. RewardLevelId 1 marks the
    // reward as already played, so level 4 comes from the ordinary sequence.
    TempDir paid;
    json normal = PlayLevel(paid / "save", paid / "out.json", 0.2,
                            {"--pref", "GameLevel=int:4", "--pref", "RewardLevelId=int:1"});
    EXPECT_TRUE(normal["level"]["rewardLevelId"].is_null());
    EXPECT_EQ(normal["level"]["globalLevelId"], 4);
    EXPECT_EQ(normal["level"]["targetFood"], "McFlurry");
    EXPECT_EQ(normal["prefs"]["GamePreviousLevel"], "2_1");
}

TEST(LevelStart, ContentWithoutLevelsDoesNotHang)
{
    TempDir dir;
    // One recipe but no global level list, so the choice has nothing to pick from and must still
    // come to an end.
    dir.Write("no_levels.json",
              R"({"levelDatas": [{"id": 1, "openMouldMaxTimer": 4, "openMouldLimit": [0.5, 0.7, 0.9]}],
                                    "userControl": {"unRepeatLevelCount": 3}})");
    json some = PlayLevel(dir / "save", dir / "out.json", 4.1, {}, (dir / "no_levels.json").string());
    EXPECT_TRUE(HasLogLine(some, "error", "当前全局的关卡数不够，请添加关卡"));
    EXPECT_EQ(some["prefs"]["GamePreviousLevel"], "0_1") << "a random recipe of the empty level's dessert";
    EXPECT_EQ(some["phase"], "StartOpenMould");

    TempDir empty;
    // Valid JSON without even a recipe, so there is nothing to fall back on.
    empty.Write("empty.json", "{}");
    json none = PlayLevel(empty / "save", empty / "out.json", 4.1, {}, (empty / "empty.json").string());
    EXPECT_TRUE(HasLogLine(none, "error", "the level does not start")) << none["log"].dump(1);
    // At 4.1 s a level that had started would have left Prepare, as the run above does.
    EXPECT_EQ(none["phase"], "Prepare");
}
} // namespace
