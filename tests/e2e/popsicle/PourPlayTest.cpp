// Pouring a region through the runner: an early release waits for the next press, a late one ends the
// region, and a colour poured twice is charged its 0.15 s only once.
#include "ScriptedPlay.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>

using namespace sweet::test;

namespace
{
// Global level 4 plays recipe 4: mould 30, two regions.
constexpr int kLevel = 4;
constexpr int kRecipe = 4;
constexpr int kMouldId = 30;

/// The shipped content with mould 30's regions lasting 2 s each after the x 1.2 (1.6666667 s authored)
/// and the recipe asking for the given tastes; no ads, so nothing comes between the steps.
std::string TwoSecondRegions(const TempDir& dir, const std::string& tasteOrder)
{
    nlohmann::json d = ShippedGameData();
    RecordOf(d, "globalLevelDatas", kLevel)["levelDatasId"] = kRecipe;
    RecordOf(d, "levelDatas", kRecipe)["tasteOrder"] = tasteOrder;
    RecordOf(d, "popsicleModels", kMouldId)["param_"] =
        "1;0.2:0.9,-0.2:0.9;1.6666667,1.6666667;4;gaoliang1_0,gaoliang1_1";
    d["adsConfig"]["masterSwitch"] = 0;
    std::string file = (dir / "game_data.json").string();
    std::ofstream(file) << d.dump();
    return file;
}

ScriptedPlay TwoSecondPlay(const TempDir& dir, const std::string& tasteOrder)
{
    return ScriptedPlay(dir, {"--pref", "GameLevel=int:" + std::to_string(kLevel), "--game-data",
                              TwoSecondRegions(dir, tasteOrder)});
}

nlohmann::json Emitters(const nlohmann::json& d)
{
    return Popsicle(d, "pour")["emitters"];
}

TEST(PourPlay, AnEarlyReleaseWaitsAndTheNextPressResumesTheSameEmitter)
{
    TempDir dir;
    ScriptedPlay play = TwoSecondPlay(dir, "1,2");
    double a = PickWantedTaste(play, OpenAndChooseMould(play, kMouldId) + 0.75) + 0.2;

    play.Hold(a, 1.5);
    nlohmann::json during = play.At(a + 1.0);
    EXPECT_FALSE(IsShown(during, kHoldHint)) << "the hint goes while the finger pours";
    ASSERT_EQ(Emitters(during).size(), 1u);
    EXPECT_GT(Emitters(during)[0]["speed"].get<double>(), 0);
    EXPECT_GT(Emitters(during)[0]["particles"].get<int>(), 0);

    nlohmann::json early = play.At(a + 1.7);
    EXPECT_EQ(Phase(early), "PourWater") << "1.5 s of a 2 s region is not enough";
    EXPECT_TRUE(IsShown(early, kHoldHint));
    // The tip shows 85 % when the region's time is reached: 1.5 s of 2 s.
    EXPECT_NEAR(FillOf(early, kTipFill), 1.5 / (2.0 / 0.85), 0.01);
    ASSERT_EQ(Emitters(early).size(), 1u);
    EXPECT_EQ(Emitters(early)[0]["speed"].get<double>(), 0) << "the emitter stops with the finger";
    EXPECT_EQ(Popsicle(early, "pour")["region"], 0);
    int squeezes = SoundCount(early, "squeeze");
    EXPECT_EQ(squeezes, 1);

    play.Hold(a + 2.0, 0.7); // 2.2 s poured in all
    nlohmann::json resumed = play.At(a + 2.4);
    ASSERT_EQ(Emitters(resumed).size(), 1u) << "no second emitter for the same region";
    EXPECT_EQ(Emitters(resumed)[0]["name"], Emitters(early)[0]["name"]);
    EXPECT_GT(Emitters(resumed)[0]["speed"].get<double>(), 0) << "the same emitter runs again";
    EXPECT_EQ(SoundCount(resumed, "squeeze"), squeezes + 1);
    EXPECT_FALSE(IsShown(resumed, kHoldHint));

    nlohmann::json ended = play.At(a + 2.8);
    EXPECT_EQ(Phase(ended), "Waiting") << "released past 2 s, the region is full";
    EXPECT_EQ(Popsicle(ended, "pour")["region"], 1);
    EXPECT_FALSE(IsShown(ended, kTipFill));
    EXPECT_TRUE(IsShown(ended, kCelebration)) << "the pour is rated";
    EXPECT_FALSE(IsShown(ended, TasteButton(0)));

    nlohmann::json next = play.At(a + 4.0);
    EXPECT_TRUE(IsShown(next, TasteButton(0))) << "the second region's row comes a second later";
    EXPECT_EQ(Emitters(next).size(), 1u);
}

// The first region's limit is 2 s x 1.4 - 0.15 s = 2.65 s for its new colour; the second region's is
// 2.8 s, less 0.15 s only when its colour was not poured before.
struct ChargeCase
{
    const char* name;
    const char* tasteOrder;
    bool isSecondCharged;
    friend void PrintTo(const ChargeCase& c, std::ostream* os)
    {
        *os << c.name << " (tastes " << c.tasteOrder << ")";
    }
};

class PourCharge : public testing::TestWithParam<ChargeCase>
{
};

TEST_P(PourCharge, AColourIsChargedOnlyInTheFirstRegionItIsPouredIn)
{
    TempDir dir;
    ScriptedPlay play = TwoSecondPlay(dir, GetParam().tasteOrder);
    double a = PickWantedTaste(play, OpenAndChooseMould(play, kMouldId) + 0.75) + 0.2;
    play.Hold(a, 3.2);
    EXPECT_EQ(Phase(play.At(a + 2.6)), "PourWater") << "held past the 2 s, still within the limit";
    EXPECT_EQ(Phase(play.At(a + 2.75)), "Waiting") << "held past 2.65 s the region ends by itself";

    double b = PickWantedTaste(play, a + 3.3) + 0.2;
    play.Hold(b, 3.2);
    nlohmann::json d = play.At(b + 2.75);
    EXPECT_EQ(Phase(d), GetParam().isSecondCharged ? "Waiting" : "PourWater");
    EXPECT_EQ(Phase(play.At(b + 2.9)), "Waiting") << "no region outlasts 2.8 s";
    EXPECT_EQ(PrefInt(d, "GameResultTaste"), 2);
}

INSTANTIATE_TEST_SUITE_P(Tastes, PourCharge,
                         testing::Values(ChargeCase{"SameColour", "1,1", false},
                                         ChargeCase{"NewColour", "1,2", true}),
                         [](const testing::TestParamInfo<ChargeCase>& info) { return info.param.name; });
} // namespace
