#include "engine/render/FluidSurfacePlan.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;

namespace
{
// A camera at the origin looking along +z, 60 degrees high, on a 750 x 1334 picture.
constexpr int kW = 750, kH = 1334;
const Matrix4x4 kView = Matrix4x4::identity();
const Matrix4x4 kProj = Matrix4x4::Perspective(60.0f, float(kW) / float(kH), 0.3f, 100.0f);

FluidSurfacePlan Plan(const std::vector<Vector3>& at, float radius)
{
    return FluidSurfacePlan::Make(at, std::vector<float>(at.size(), radius), kView, kProj, kW, kH);
}

// Where a point lands on the picture, in pixels from the lower left.
Vector2 Pixel(Vector3 p)
{
    Vector4 c = kProj * Vector4{p.x, p.y, p.z, 1};
    return {(c.x / c.w * 0.5f + 0.5f) * kW, (c.y / c.w * 0.5f + 0.5f) * kH};
}
} // namespace

TEST(FluidSurfacePlan, NothingIsDrawnWithoutLiquidOnScreen)
{
    struct Case
    {
        std::string what;
        std::vector<Vector3> at;
    };
    const Case cases[] = {
        {"no particles", {}},
        {"behind the camera", {{0, 0, -5}, {0.2f, 0, -1}}},
        {"off to the left", {{-40, 0, 10}}},
        {"above the picture", {{0, 30, 10}}},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(Plan(c.at, 0.1f).visible) << c.what;
    EXPECT_FALSE(FluidSurfacePlan::Make({{0, 0, 5}}, {0.1f}, kView, kProj, 0, 0).visible) << "no picture";
}

TEST(FluidSurfacePlan, TheRectanglesHoldEveryParticleWithTheSmoothingAround)
{
    std::vector<Vector3> at{{-1, -0.5f, 8}, {0.6f, 0.8f, 6}, {0.1f, 0.1f, 10}, {0, 0, -3}};
    FluidSurfacePlan p = Plan(at, 0.1f);
    ASSERT_TRUE(p.visible);
    int reach = static_cast<int>(p.step * static_cast<float>(p.taps));
    for (size_t i = 0; i + 1 < at.size(); ++i)
    {
        Vector2 px = Pixel(at[i]);
        float x = px.x / static_cast<float>(p.divisor), y = px.y / static_cast<float>(p.divisor);
        EXPECT_LE(p.near.x0 + reach, x) << i;
        EXPECT_GE(p.near.x1 - reach, x) << i;
        EXPECT_LE(p.near.y0 + reach, y) << i;
        EXPECT_GE(p.near.y1 - reach, y) << i;
    }
    // The clearing and the first pass reach further than the shading reads.
    EXPECT_LE(p.wide.x0, p.near.x0);
    EXPECT_LE(p.wide.y0, p.near.y0);
    EXPECT_GE(p.wide.x1, p.near.x1);
    EXPECT_GE(p.wide.y1, p.near.y1);
    // Only the liquid's neighbourhood is worked on, not the whole picture.
    EXPECT_LT((p.near.x1 - p.near.x0) * (p.near.y1 - p.near.y0), p.width * p.height / 2);
}

TEST(FluidSurfacePlan, TheRectanglesStayOnTheTargets)
{
    // A pool wider than the picture, partly off every edge.
    std::vector<Vector3> at;
    for (int i = -20; i <= 20; ++i)
        at.push_back({i * 0.5f, i * 0.7f, 4});
    FluidSurfacePlan p = Plan(at, 0.05f);
    ASSERT_TRUE(p.visible);
    for (const FluidSurfacePlan::Rect& r : {p.wide, p.near})
    {
        EXPECT_GE(r.x0, 0);
        EXPECT_GE(r.y0, 0);
        EXPECT_LE(r.x1, p.width);
        EXPECT_LE(r.y1, p.height);
    }
    EXPECT_EQ(p.width, (kW + p.divisor - 1) / p.divisor);
    EXPECT_EQ(p.height, (kH + p.divisor - 1) / p.divisor);
}

TEST(FluidSurfacePlan, BigParticlesAreSmoothedAtASmallerSize)
{
    struct Case
    {
        float distance;
        int divisorAtLeast, divisorAtMost;
    };
    // Near particles look big: a quarter of the picture is enough; far ones keep half.
    const Case cases[] = {{1.5f, 4, 4}, {20.0f, 2, 2}, {60.0f, 2, 2}};
    for (const Case& c : cases)
    {
        FluidSurfacePlan p = Plan({{0, 0, c.distance}}, 0.1f);
        ASSERT_TRUE(p.visible) << c.distance;
        EXPECT_GE(p.divisor, c.divisorAtLeast) << c.distance;
        EXPECT_LE(p.divisor, c.divisorAtMost) << c.distance;
        // The smoothing reaches about a particle either way, in whole-pixel steps.
        EXPECT_EQ(p.step, static_cast<float>(static_cast<int>(p.step))) << c.distance;
        EXPECT_GE(p.step * static_cast<float>(p.taps), p.sigma * 1.5f) << c.distance;
        EXPECT_FLOAT_EQ(p.depthFalloff, 0.2f) << c.distance;
    }
}
