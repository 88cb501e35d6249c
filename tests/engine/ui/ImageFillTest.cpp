/*
 * Checks the triangles an Image produces for partial fills, by geometry rather than by vertex
 * order. Each table row sets a method, origin, direction and amount, then names one point the fill
 * must cover and one it must leave bare. A second test adds up triangle areas for the empty, full
 * and half cases and checks clamping. Coordinates lie in a unit square with y upwards.
 */
#include "engine/ui/Image.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace engine;

namespace
{
// A point is inside when it lies on the same side of all three edges, so mixed signs mean outside.
// This works for either winding, and points on an edge count as covered. For (0,0), (1,0), (0,1),
// the point (0.25, 0.25) gives 0.25, 0.5, 0.25 and is in; (1, 1) gives 1, -1, 1 and is out.
bool Covered(const std::vector<Vector2>& tris, Vector2 p)
{
    auto cross = [](Vector2 a, Vector2 b, Vector2 c)
    { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); };
    // Written as i + 2 < size because size - 2 would wrap round for an empty list.
    for (size_t i = 0; i + 2 < tris.size(); i += 3)
    {
        float d1 = cross(tris[i], tris[i + 1], p), d2 = cross(tris[i + 1], tris[i + 2], p),
              d3 = cross(tris[i + 2], tris[i], p);
        bool neg = d1 < 0 || d2 < 0 || d3<0, pos = d1> 0 || d2 > 0 || d3 > 0;
        if (!(neg && pos)) return true;
    }
    return false;
}

// Takes the absolute value per triangle, so winding does not matter. Overlaps are counted twice
// and would raise the sum.
float Area(const std::vector<Vector2>& tris)
{
    float a = 0;
    for (size_t i = 0; i + 2 < tris.size(); i += 3)
        a += std::fabs((tris[i + 1].x - tris[i].x) * (tris[i + 2].y - tris[i].y) -
                       (tris[i + 1].y - tris[i].y) * (tris[i + 2].x - tris[i].x)) *
             0.5f;
    return a;
}

struct FillCase
{
    const char* name;
    FillMethod method;
    // Its meaning depends on the method: in the rows below, 0 is left for Horizontal but bottom
    // for Vertical.
    int origin;
    bool clockwise;
    float amount;
    Vector2 inside;
    Vector2 outside;
};
} // namespace

class ImageFill : public ::testing::TestWithParam<FillCase>
{
};

TEST_P(ImageFill, FillsFromItsOriginInItsDirection)
{
    const FillCase& c = GetParam();
    Image img;
    img.type = ImageType::Filled;
    img.fillMethod = c.method;
    img.fillOrigin = c.origin;
    img.fillClockwise = c.clockwise;
    img.SetFillAmount(c.amount);
    std::vector<Vector2> tris = img.FillTriangles();
    EXPECT_TRUE(Covered(tris, c.inside)) << c.name;
    EXPECT_FALSE(Covered(tris, c.outside)) << c.name;
    // No vertex may stick out of the square, which a sweep that is not cut off at the edges would
    // do.
    for (const Vector2& p : tris)
    {
        EXPECT_GE(p.x, -1e-5f);
        EXPECT_LE(p.x, 1 + 1e-5f);
        EXPECT_GE(p.y, -1e-5f);
        EXPECT_LE(p.y, 1 + 1e-5f);
    }
}

// The points lie on either side of the fill's edge: 0.3 from the right fills x from 0.7 to 1, so
// 0.9 is in and 0.5 is out. The row names become test names and must therefore be unique and free
// of spaces.
INSTANTIATE_TEST_SUITE_P(
    Methods, ImageFill,
    ::testing::Values(
        FillCase{"horizontalFromLeft", FillMethod::Horizontal, 0, true, 0.5f, {0.25f, 0.5f}, {0.75f, 0.5f}},
        FillCase{"horizontalFromRight", FillMethod::Horizontal, 1, true, 0.3f, {0.9f, 0.5f}, {0.5f, 0.5f}},
        FillCase{"verticalFromBottom", FillMethod::Vertical, 0, true, 0.4f, {0.5f, 0.2f}, {0.5f, 0.6f}},
        FillCase{"verticalFromTop", FillMethod::Vertical, 1, true, 0.4f, {0.5f, 0.8f}, {0.5f, 0.4f}},
        // From the top, clockwise: the first quarter is the top-right one.
        FillCase{"radial360TopClockwise", FillMethod::Radial360, 2, true, 0.25f, {0.7f, 0.7f}, {0.3f, 0.7f}},
        FillCase{"radial360TopCounter", FillMethod::Radial360, 2, false, 0.25f, {0.3f, 0.7f}, {0.7f, 0.7f}},
        FillCase{
            "radial360BottomClockwise", FillMethod::Radial360, 0, true, 0.25f, {0.3f, 0.3f}, {0.7f, 0.3f}},
        FillCase{"radial360ThreeQuarters", FillMethod::Radial360, 2, true, 0.75f, {0.3f, 0.3f}, {0.3f, 0.7f}},
        // From the bottom edge, clockwise: sweeps from the left over the top.
        FillCase{"radial180Bottom", FillMethod::Radial180, 0, true, 0.5f, {0.2f, 0.6f}, {0.8f, 0.6f}},
        FillCase{"radial90BottomLeft", FillMethod::Radial90, 0, true, 0.5f, {0.3f, 0.8f}, {0.8f, 0.3f}},
        FillCase{
            "radial90BottomLeftCounter", FillMethod::Radial90, 0, false, 0.5f, {0.8f, 0.3f}, {0.3f, 0.8f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ImageFillAmount, EmptyDrawsNothingFullCoversAllAndAmountsAreClamped)
{
    for (FillMethod m : {FillMethod::Horizontal, FillMethod::Vertical, FillMethod::Radial90,
                         FillMethod::Radial180, FillMethod::Radial360})
    {
        Image img;
        img.fillMethod = m;
        img.SetFillAmount(0);
        EXPECT_TRUE(img.FillTriangles().empty());
        img.SetFillAmount(1);
        EXPECT_NEAR(Area(img.FillTriangles()), 1.0f, 1e-4f) << static_cast<int>(m);
        // Clamping is seen through the getter: 7 reads back as 1 and -2 as 0.
        img.SetFillAmount(7);
        EXPECT_EQ(img.fillAmount(), 1.0f);
        img.SetFillAmount(-2);
        EXPECT_EQ(img.fillAmount(), 0.0f);
    }
    Image half;
    half.fillMethod = FillMethod::Radial360;
    half.SetFillAmount(0.5f);
    EXPECT_NEAR(Area(half.FillTriangles()), 0.5f, 1e-4f)
        << "half a turn about the centre covers half the square";
}
