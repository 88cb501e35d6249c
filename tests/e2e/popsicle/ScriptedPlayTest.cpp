// Popsicle levels played through the runner's script (touches and HUD button clicks), the way a player
// would: each step is decided from a dump of the run so far, which headless runs reproduce frame for frame.
#include "ScriptedPlay.h"

#include <gtest/gtest.h>
#include <string>

using namespace sweet::test;

namespace
{
// Global level 18 plays recipe 10: mould 70 and three regions, no dip, no reward level.
constexpr int kLevel = 18;
constexpr int kMouldId = 70;

struct Outcome
{
    nlohmann::json dump;
    int tastesChosen = 0;
};

/// Taps to play, picks the right (or a wrong) mould on its row, then for each region picks the taste the
/// order asks for and holds the pour for 4 s, until no further region asks for a taste.
Outcome Play(const TempDir& dir, bool isRightMould)
{
    ScriptedPlay play(dir, {"--pref", "GameLevel=int:" + std::to_string(kLevel)});
    Outcome out;
    bool isTapped = false, isMouldChosen = false;
    std::string lastRow;
    double lastPourEnd = 0;
    for (double t = 3.0; t < 60.0; t += 0.5)
    {
        nlohmann::json d = play.At(t);
        std::string phase = Phase(d);
        if (!isTapped && phase == "StartOpenMould")
        {
            play.Touch(t, "down");
            play.Touch(t + 0.1, "up");
            isTapped = true;
        }
        else if (!isMouldChosen && IsShown(d, ModelButton(0)))
        {
            for (int i = 0; i < 3; ++i)
                if ((PrefInt(d, "GameModelId" + std::to_string(i)) == kMouldId) == isRightMould)
                {
                    play.Click(t, ModelButton(i));
                    isMouldChosen = true;
                    break;
                }
            EXPECT_TRUE(isMouldChosen) << "no button holds the wanted kind of mould";
        }
        else if (IsShown(d, TasteButton(0)))
        {
            // The row of one region: the three offered tastes, one of them the wanted one.
            std::string row = PrefString(d, "GameTasteWater0") + PrefString(d, "GameTasteWater1") +
                              PrefString(d, "GameTasteWater2") + std::to_string(out.tastesChosen);
            if (row == lastRow) continue;
            std::string wanted = PrefString(d, "GameCurTasteWater");
            for (int i = 0; i < 3; ++i)
                if (PrefString(d, "GameTasteWater" + std::to_string(i)) == wanted)
                {
                    play.Click(t, TasteButton(i));
                    play.Touch(t + 1.5, "down");
                    play.Touch(t + 5.5, "up");
                    ++out.tastesChosen;
                    lastRow = row;
                    t += 5.5;
                    lastPourEnd = t;
                    break;
                }
        }
        else if (out.tastesChosen > 0 && phase == "Waiting" && t - lastPourEnd > 3.0)
            return {d, out.tastesChosen}; // no further region's row came: the mould is full
        out.dump = d;
    }
    return out;
}
} // namespace

TEST(ScriptedPlay, RightMouldAndThreeRightTastesCountBeforeTheResult)
{
    TempDir dir;
    Outcome o = Play(dir, true);
    EXPECT_EQ(o.tastesChosen, 3);
    EXPECT_EQ(PrefInt(o.dump, "GameResultModel"), 1);
    EXPECT_EQ(PrefInt(o.dump, "GameResultTaste"), 3);
    EXPECT_EQ(PrefInt(o.dump, "GameResultStar"), 2);
    EXPECT_EQ(PrefInt(o.dump, "GameModelCurId"), kMouldId);
}

TEST(ScriptedPlay, AWrongMouldNeverCountsTheTastes)
{
    TempDir dir;
    Outcome o = Play(dir, false);
    // The chosen mould's own layout decides how many regions are poured.
    EXPECT_GT(o.tastesChosen, 0);
    EXPECT_EQ(PrefInt(o.dump, "GameResultModel"), 0);
    EXPECT_EQ(PrefInt(o.dump, "GameResultTaste"), 0);
    EXPECT_EQ(PrefInt(o.dump, "GameResultStar"), 0);
    EXPECT_NE(PrefInt(o.dump, "GameModelCurId"), kMouldId);
}
