// What the player sees of the popsicle, read from the dump of the built-in player's plays: each taste lies
// in its own band of the mould, the pieces lie inside the cavity when the mould freezes, and the guest holds
// the finished popsicle upright above the counter.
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

class BandOrderTest : public ::testing::TestWithParam<int>
{
};

// Three tastes poured one after the other: when the last is in, each region's liquid still lies in the band
// the frozen popsicle paints in its colour, in the order the bands run along the mould.
TEST_P(BandOrderTest, EachRegionsLiquidLiesInTheBandThatFreezesInItsColour)
{
    const int level = GetParam();
    TempDir dir;
    nlohmann::json pour;
    for (double t = 12; t <= 24 && pour.is_null(); t += 0.5)
    {
        RunResult r = RunGame({"--headless", "--autoplay", "1", "--save-dir",
                               (dir / ("s" + std::to_string(t))).string(), "--pref",
                               "GameLevel=int:" + std::to_string(level), "--seconds", std::to_string(t),
                               "--dump", (dir / "d.json").string()},
                              dir / "d.json");
        ASSERT_EQ(r.exitCode, 0) << r.stderrText;
        const nlohmann::json& p = r.dump["popsicle"]["pour"];
        if (p["region"].get<int>() >= 3 && p["emitters"].size() == 3 && !p["emitters"][2]["centre"].is_null())
            pour = p;
    }
    ASSERT_FALSE(pour.is_null()) << "never saw the three tastes poured";
    const nlohmann::json& bands = pour["bands"];
    ASSERT_EQ(bands.size(), 3u);
    auto at = [](const nlohmann::json& p, int axis) { return p[axis].get<double>(); };
    // Along the line from the first band to the last.
    const double ax = at(bands[2]["at"], 0) - at(bands[0]["at"], 0),
                 az = at(bands[2]["at"], 1) - at(bands[0]["at"], 1);
    auto along = [&](const nlohmann::json& p) { return at(p, 0) * ax + at(p, 1) * az; };
    std::vector<double> poured;
    for (size_t k = 0; k < 3; ++k)
    {
        const nlohmann::json& e = pour["emitters"][k];
        // The band nearest the region's liquid is the one painted in the region's colour.
        size_t nearest = 0;
        double best = 1e9;
        for (size_t b = 0; b < 3; ++b)
        {
            double dx = at(e["centre"], 0) - at(bands[b]["at"], 0),
                   dz = at(e["centre"], 1) - at(bands[b]["at"], 1);
            if (dx * dx + dz * dz < best) best = dx * dx + dz * dz, nearest = b;
        }
        EXPECT_EQ(bands[nearest]["color"], e["color"])
            << "region " << k << "'s liquid at " << e["centre"].dump() << " lies in band " << nearest << ": "
            << pour.dump();
        poured.push_back(along(e["centre"]));
    }
    EXPECT_TRUE(poured[0] < poured[1] && poured[1] < poured[2])
        << "the poured order along the mould: " << pour.dump();
}

// The three-region moulds of levels 18 (the fish), 27 and 30.
INSTANTIATE_TEST_SUITE_P(ThreeTastes, BandOrderTest, ::testing::Values(18, 27, 30),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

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
