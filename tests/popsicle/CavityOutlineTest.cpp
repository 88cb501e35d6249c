/*
 * Checks whether a point lies inside a closed outline in the x-z plane, with a margin kept from
 * its walls, and that a point outside is pulled in. Contains is tested on a plain bar; the pull is
 * then judged through Contains, on the bar and on a star. Height takes no part and must come back
 * unchanged.
 */
#include "popsicle/CavityOutline.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using engine::Vector3;

namespace
{
// A bar 1 long (x) and 0.5 wide (z), and a five-pointed star whose arms leave hollows between them.
std::vector<Vector3> Bar()
{
    return {{-0.5f, 0, -0.25f}, {0.5f, 0, -0.25f}, {0.5f, 0, 0.25f}, {-0.5f, 0, 0.25f}};
}
std::vector<Vector3> Star()
{
    std::vector<Vector3> pts;
    for (int k = 0; k < 10; ++k)
    {
        // Even corners are arm tips at 0.45 and odd ones hollows at 0.18; the added quarter turn
        // puts the first tip on +z.
        float r = k % 2 ? 0.18f : 0.45f;
        float a = 3.14159265f * 2 * k / 10 + 3.14159265f / 2;
        pts.push_back({r * std::cos(a), 0, r * std::sin(a)});
    }
    return pts;
}
} // namespace

TEST(CavityOutline, TellsInsideFromOutsideWithTheMargin)
{
    struct Case
    {
        std::string what;
        float x, z, margin;
        bool inside;
    };
    // The long wall is at z 0.25, so z 0.22 leaves 0.03: inside with margin 0, outside with margin
    // 0.05.
    const Case cases[] = {
        {"the middle", 0, 0, 0.1f, true},
        {"near the long wall", 0.3f, 0.22f, 0, true},
        {"near the long wall, with a margin", 0.3f, 0.22f, 0.05f, false},
        {"beyond the end", 0.6f, 0, 0, false},
        {"beside it", 0, -0.3f, 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CavityOutline::Contains(Bar(), c.x, c.z, c.margin), c.inside) << c.what;
    EXPECT_FALSE(CavityOutline::Contains({{0, 0, 0}, {1, 0, 0}}, 0.5f, 0)) << "not an outline";
}

TEST(CavityOutline, APointOutsideIsPulledInAndOneInsideStays)
{
    for (const auto& [name, outline] : {std::pair{"bar", Bar()}, std::pair{"star", Star()}})
    {
        // Points outside, on every side, and in the star's hollows between its arms.
        for (int k = 0; k < 16; ++k)
        {
            float a = 3.14159265f * 2 * k / 16;
            // Radius 0.7 exceeds the bar's corners, about 0.56 from the middle, and the star's
            // tips at 0.45, so all sixteen points start outside.
            Vector3 p{0.7f * std::cos(a), 1.5f, 0.7f * std::sin(a)};
            Vector3 q = CavityOutline::PullInside(outline, p, 0.05f);
            EXPECT_TRUE(CavityOutline::Contains(outline, q.x, q.z, 0.05f)) << name << " from angle " << k;
            EXPECT_FLOAT_EQ(q.y, 1.5f) << name;
            // It moves toward the middle, not somewhere else inside.
            EXPECT_LT(q.x * q.x + q.z * q.z, p.x * p.x + p.z * p.z) << name;
        }
        Vector3 in{0.02f, 0.3f, -0.03f};
        Vector3 kept = CavityOutline::PullInside(outline, in, 0.05f);
        EXPECT_FLOAT_EQ(kept.x, in.x) << name;
        EXPECT_FLOAT_EQ(kept.z, in.z) << name;
    }
}
