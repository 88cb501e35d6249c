// The chocolate dip played through the runner: a release before the chocolate touched records nothing,
// and the done button pressed with the coat's edge 1.6 below its goal saves 1.6 / 3.
#include "ScriptedPlay.h"

#include <gtest/gtest.h>
#include <string>

using namespace sweet::test;

namespace
{
// Global level 5 plays recipe 5: mould 20, one region, no toppings, with the dip.
constexpr int kMouldId = 20;

/// Plays up to the dip and returns the first time the finger can lower the popsicle.
double PlayToDip(ScriptedPlay& play, nlohmann::json* atDip = nullptr)
{
    double t = PourAndContinue(play, kMouldId, 3.5); // past the region's 3.36 s
    double freeze = play.WaitFor(
                        t + 1.5, [](const nlohmann::json& d) { return Phase(d) == "Freezing"; },
                        "the mould is closed", 0.25, t + 10) +
                    0.1;
    play.Hold(freeze, 2.9); // inside the window (0.5 to 0.86 of 4 s)
    // The box opens and the popsicle swings over the bucket a few seconds after the release.
    return play.WaitFor(
               freeze + 5.5, [](const nlohmann::json& d) { return Phase(d) == "AddCuiPi"; },
               "the popsicle hangs over the chocolate", 0.25, freeze + 12, atDip) +
           0.1;
}

/// How far the coat's edge is below its goal (the target line less 0.45), from the dump.
double EdgeBelowGoal(const nlohmann::json& d)
{
    nlohmann::json dip = Popsicle(d, "dip");
    return dip["lineY"].get<double>() - 0.45 - dip["edgeY"].get<double>();
}

TEST(DipPlay, AReleaseBeforeTheChocolateTouchedRecordsNothing)
{
    TempDir dir;
    ScriptedPlay play(dir, {"--pref", "GameLevel=int:5"});
    nlohmann::json atDip;
    double s = PlayToDip(play, &atDip);
    double rest = Popsicle(atDip, "dip")["anchorY"].get<double>();
    ASSERT_FLOAT_EQ(PrefFloat(atDip, "GameSauceHeight"), 1000.0f);

    play.Hold(s, 0.4);
    nlohmann::json low = play.At(s + 0.4);
    ASSERT_EQ(PrefInt(low, "GameSauceTouch"), 0) << "the press must end before the chocolate is reached";
    EXPECT_LT(Popsicle(low, "dip")["anchorY"].get<double>(), rest - 0.1) << "the press lowers the popsicle";

    nlohmann::json d = play.At(s + 1.8);
    EXPECT_EQ(Phase(d), "AddCuiPi");
    EXPECT_FLOAT_EQ(PrefFloat(d, "GameSauceHeight"), 1000.0f) << "no depth is recorded";
    EXPECT_FALSE(IsShown(d, kDone));
    EXPECT_NEAR(Popsicle(d, "dip")["anchorY"].get<double>(), rest, 1e-3) << "it is only lifted back";
    EXPECT_TRUE(DesignEvents(d, "um_g_add_chocolate_sauce").empty());
}

/// The shipped scenery with the chocolate's cut line (the coat's edge markers g1, g2) lowered, so that
/// a popsicle already in the chocolate can still be well short of its line.
std::string LoweredCutLine(const TempDir& dir, double drop)
{
    std::ifstream in(std::string(SWEET_SOURCE_DIR) + "/resources/ScenePrefab/GameScene.json");
    nlohmann::json scene = nlohmann::json::parse(in, nullptr, false);
    int lowered = 0;
    std::function<void(nlohmann::json&)> walk = [&](nlohmann::json& o)
    {
        if (o.contains("name") && (o["name"] == "g1" || o["name"] == "g2") && o.contains("position"))
        {
            o["position"][1] = o["position"][1].get<double>() - drop;
            ++lowered;
        }
        if (o.contains("children"))
            for (nlohmann::json& c : o["children"])
                walk(c);
    };
    walk(scene["root"]);
    EXPECT_EQ(lowered, 2) << "the scenery has no cut line g1, g2";
    return ResourcesWith(dir, {{"ScenePrefab/GameScene.json", scene.dump()}}).string();
}

/// Seconds between the release and the press of done: at once, or once the popsicle is lifted back.
class DonePress : public ::testing::TestWithParam<double>
{
};

TEST_P(DonePress, WithTheCoatEdge1_6BelowItsGoalSavesAThirdOfIt)
{
    TempDir dir;
    ScriptedPlay play(dir, {"--pref", "GameLevel=int:5", "--resources", LoweredCutLine(dir, 2.5)});
    nlohmann::json atDip;
    double s = PlayToDip(play, &atDip);
    ASSERT_GT(EdgeBelowGoal(atDip), 1.6);

    // Lower the popsicle until the edge is 1.6 below the goal: the first frame of the press where it is
    // (the distance only shrinks while the finger is held).
    play.Touch(s, "down");
    long lo = 1, hi = 150;
    while (lo < hi)
    {
        long mid = (lo + hi) / 2;
        if (EdgeBelowGoal(play.At(s + mid * kFrame)) <= 1.62)
            hi = mid;
        else
            lo = mid + 1;
    }
    double release = s + lo * kFrame;
    nlohmann::json there = play.At(release);
    double below = EdgeBelowGoal(there);
    ASSERT_NEAR(below, 1.6, 0.08);
    ASSERT_EQ(PrefInt(there, "GameSauceTouch"), 1) << "the chocolate has not reached the popsicle yet";
    double depth = Popsicle(there, "dip")["anchorY"].get<double>();

    play.Touch(release, "up");
    nlohmann::json up = play.At(release + kFrame);
    EXPECT_TRUE(IsShown(up, kDone)) << "short of the line the dip waits for more or for done";
    EXPECT_EQ(Phase(up), "AddCuiPi");
    EXPECT_NEAR(PrefFloat(up, "GameSauceHeight"), depth, 1e-4) << "the depth reached is recorded";

    // The score measures the coat, not where the popsicle hangs when done is pressed.
    double press = release + kFrame + GetParam();
    play.Click(press, kDone);
    nlohmann::json d = play.At(press + 3.0);
    EXPECT_EQ(Popsicle(d, "dip")["isEnded"], true);
    EXPECT_NEAR(PrefFloat(d, "GameCurCuiPiScore"), below / 3, 1e-3);
    EXPECT_NEAR(PrefFloat(d, "GameCurCuiPiScore"), 1.6 / 3, 0.03);
    std::vector<nlohmann::json> sent = DesignEvents(d, "um_g_add_chocolate_sauce");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["um_g_sauce_star"], false);
}

INSTANTIATE_TEST_SUITE_P(DipPlay, DonePress, ::testing::Values(0.0, 1.5));
} // namespace
