// What the player sees of the popsicle, read from the dump of the built-in player's plays: the pieces lie
// inside the cavity when the mould freezes, and the guest holds the finished popsicle upright above the
// counter.
#include "support/RunGame.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace sweet::test;

namespace
{
/// A headless play of one global level by the built-in player, dumped in the phase (looked for in half
/// seconds from `from` to `to`: when it begins is the player's business).
nlohmann::json PlayUntil(int level, const std::string& phase, double from, double to)
{
    TempDir dir;
    for (double t = from; t <= to; t += 0.5)
    {
        RunResult r = RunGame({"--headless", "--autoplay", "1", "--save-dir",
                               (dir / ("s" + std::to_string(t))).string(), "--pref",
                               "GameLevel=int:" + std::to_string(level), "--seconds", std::to_string(t),
                               "--dump", (dir / "d.json").string()},
                              dir / "d.json");
        if (r.exitCode != 0) return nullptr;
        if (r.dump.value("phase", "") == phase) return r.dump;
    }
    return nullptr;
}

} // namespace

TEST(ToppingsInTheMould, EveryPieceLiesInsideTheCavityWhenTheMouldFreezes)
{
    // Global level 21: two tastes in a round mould, then toppings, a dip.
    nlohmann::json d = PlayUntil(21, "Freezing", 18, 32);
    ASSERT_TRUE(d.is_object()) << "the play never reached the freezing";
    const nlohmann::json& pieces = d["popsicle"]["toppings"]["pieces"];
    ASSERT_GT(pieces.size(), 10u) << "the player scattered toppings";
    int outside = 0;
    for (const nlohmann::json& p : pieces)
        if (!p["inCavity"].get<bool>() || !p["landed"].get<bool>()) ++outside;
    EXPECT_EQ(outside, 0) << "of " << pieces.size() << " pieces: " << pieces.dump();
}

TEST(HandOver, TheGuestHoldsThePopsicleUprightAboveTheCounter)
{
    // Global level 1: the popsicle flies to the guest after its show-off.
    TempDir dir;
    RunResult r = RunGame({"--headless", "--autoplay", "1", "--save-dir", (dir / "s").string(), "--seconds",
                           "22.5", "--dump", (dir / "d.json").string()},
                          dir / "d.json");
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    const nlohmann::json& body = r.dump["view"]["popsicleBody"];
    ASSERT_TRUE(body.is_object());
    auto extent = [&](int axis) { return body["max"][axis].get<double>() - body["min"][axis].get<double>(); };
    // Standing up (its length upright), its face to the camera (thin along the view).
    EXPECT_GT(extent(1), 1.4 * extent(0));
    EXPECT_GT(extent(1), 3 * extent(2));
    // The stick hangs below the body: the body clears the counter top (7.8) by more than the stick.
    EXPECT_GT(body["min"][1].get<double>(), 7.8 + 0.6);
}
