// The built-in player through the runner: five popsicle levels from boot, headless, through the result
// and unlock panels.
#include "support/RunGame.h"

#include <gtest/gtest.h>

using namespace sweet::test;

TEST(Autoplay, PlaysFivePopsicleLevelsFromBootThroughThePanels)
{
    TempDir dir;
    RunResult r = RunGame({"--headless", "--autoplay", "5", "--save-dir", (dir / "save").string(), "--dump",
                           (dir / "out.json").string()},
                          dir / "out.json");
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    ASSERT_TRUE(r.dump.contains("autoplay"));
    const nlohmann::json& played = r.dump["autoplay"];
    ASSERT_EQ(played.size(), 5u);
    int coins = 0;
    for (size_t i = 0; i < played.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(played[i]["dessert"], "Popsicle");
        EXPECT_EQ(played[i]["recipe"], static_cast<int>(i) + 1);
        // Mould, tastes and the freezing window give all three stars; level 5 adds the chocolate dip,
        // held until the coat reaches the line, which keeps the third.
        EXPECT_EQ(played[i]["stars"], 3);
        // The result panel pays when it opens; a level left before that would show 0 here.
        EXPECT_GT(played[i]["coins"].get<int>(), 0);
        coins += played[i]["coins"].get<int>();
    }
    // Every level went on through the unlock panel's continue, so the last one is counted too.
    EXPECT_EQ(r.dump["prefs"]["GameLevel"], 6);
    EXPECT_EQ(r.dump["prefs"]["GameCoin"], coins);
    // The dip really touched the chocolate and ended at the line: a perfect dip.
    EXPECT_EQ(r.dump["prefs"]["GameSauceTouch"], 1);
    EXPECT_EQ(r.dump["prefs"]["GameCurCuiPiScore"], 0.0);
    EXPECT_TRUE(LogTexts(r.dump, "error").empty()) << LogTexts(r.dump, "error").front();
    EXPECT_EQ(r.stderrText.find("[error]"), std::string::npos) << r.stderrText;
}

// Reward levels open behind a banner whose START plays a video before the level begins: the built-in player
// presses it and plays the level through, paid with the level's multiple.
class AutoplayRewardLevel : public testing::TestWithParam<int>
{
};

TEST_P(AutoplayRewardLevel, PressesStartAndPlaysTheLevelThrough)
{
    TempDir dir;
    RunResult r =
        RunGame({"--headless", "--autoplay", "1", "--save-dir", (dir / "save").string(), "--pref",
                 "GameLevel=int:" + std::to_string(GetParam()), "--dump", (dir / "out.json").string()},
                dir / "out.json");
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    ASSERT_EQ(r.dump["autoplay"].size(), 1u) << "the level never got past its banner";
    EXPECT_EQ(r.dump["autoplay"][0]["stars"], 3);
    EXPECT_GT(r.dump["autoplay"][0]["coins"].get<int>(), 0);
    ASSERT_TRUE(r.dump["ads"].contains("shows"));
    ASSERT_FALSE(r.dump["ads"]["shows"].empty()) << "START plays the reward level's video";
    EXPECT_EQ(r.dump["ads"]["shows"][0]["kind"], "rewarded");
}

INSTANTIATE_TEST_SUITE_P(Levels, AutoplayRewardLevel, testing::Values(12, 40));
