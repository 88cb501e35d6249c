// Where a decoration lands for a placement percent: the cup's rim points and the percent's entry.
#include "desserts/DecorationPlacement.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace
{
using engine::Vector3;

// A cup mesh: a bottom ring, and a top ring of 40 points whose 20 on the far side (z <= 0.1) are the
// rim; the top ring dips a little (within the rim band) to show the band is counted from the highest.
std::vector<Vector3> CupMesh()
{
    std::vector<Vector3> v;
    for (int i = 0; i < 40; ++i)
    {
        const float a = (i + 0.5f) * 2 * std::numbers::pi_v<float> / 40;
        v.push_back({std::cos(a) * 0.8f, -1.0f, std::sin(a) * 0.8f});
        v.push_back({std::cos(a), 1.0f - (i % 2) * 0.005f, -2 * std::sin(a)}); // nearest z to 0 is +-0.16
    }
    v.push_back({0, 0.98f, -0.5f}); // just below the band: not rim
    return v;
}

TEST(DecorationPlacement, RimIsTheTopBandOnTheFarSideLargestXFirst)
{
    const auto rim = decoration::CupRimPoints(CupMesh());
    ASSERT_EQ(rim.size(), 20u);
    for (size_t i = 0; i < rim.size(); ++i)
    {
        EXPECT_LE(rim[i].z, decoration::kRimMaxZ);
        EXPECT_GE(rim[i].y, 0.99f);
        if (i > 0)
        {
            EXPECT_GT(rim[i - 1].x, rim[i].x);
        }
    }
    EXPECT_TRUE(decoration::CupRimPoints({}).empty());
}

// On a 20-point rim, 0.5 lands on the 11th point from +x; 1.0 and anything outside [0, 1) places nothing.
TEST(DecorationPlacement, PercentPicksItsEntry)
{
    struct Case
    {
        int n;
        float percent;
        int index;
    };
    const Case cases[] = {{20, 0.5f, 10}, {20, 0.0f, 0}, {20, 0.999f, 19}, {20, 1.0f, -1}, {20, -0.01f, -1},
                          {20, 0.05f, 1}, {3, 0.34f, 1}, {1, 0.7f, 0},     {0, 0.5f, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(decoration::PercentIndex(c.n, c.percent), c.index) << c.n << " entries at " << c.percent;
    const auto rim = decoration::CupRimPoints(CupMesh());
    const Vector3 eleventh = rim[decoration::PercentIndex(static_cast<int>(rim.size()), 0.5f)];
    int larger = 0;
    for (const auto& p : rim)
        larger += p.x > eleventh.x;
    EXPECT_EQ(larger, 10);
}

TEST(DecorationPlacement, RimAngleIsTheUnsignedTurnFromPlusX)
{
    EXPECT_NEAR(decoration::RimAngle({1, 5, 0}), 0, 1e-4);
    EXPECT_NEAR(decoration::RimAngle({0, 0, -1}), 90, 1e-4);
    EXPECT_NEAR(decoration::RimAngle({0, 0, 1}), 90, 1e-4);
    EXPECT_NEAR(decoration::RimAngle({-1, 0, -1}), 135, 1e-3);
}
} // namespace
