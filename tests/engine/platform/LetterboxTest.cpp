/*
 * Checks that Letterbox::Fit scales a 750 by 1334 screen into a drawable area and centres it, and
 * that ToLogical maps window pixels back through that placement.
 */
#include "engine/platform/Letterbox.h"

#include <gtest/gtest.h>

using engine::Letterbox;
using engine::Vector2;

struct FitCase
{
    const char* name;
    int dw, dh;
    Letterbox expected;
};

class LetterboxFit : public ::testing::TestWithParam<FitCase>
{
};

TEST_P(LetterboxFit, ScalesThePortraitScreenToFitAndCentresIt)
{
    const FitCase& c = GetParam();
    Letterbox b = Letterbox::Fit(c.dw, c.dh, 750, 1334);
    EXPECT_EQ(b.x, c.expected.x);
    EXPECT_EQ(b.y, c.expected.y);
    EXPECT_EQ(b.width, c.expected.width);
    EXPECT_EQ(b.height, c.expected.height);
}

// For 1920 by 1080 the height sets the scale, 1080 / 1334 = 0.8096. The width of 607.2 is cut to
// 607, and half of the remaining 1313 is cut to 656.
INSTANTIATE_TEST_SUITE_P(Drawables, LetterboxFit,
                         ::testing::Values(FitCase{"same", 750, 1334, {0, 0, 750, 1334}},
                                           FitCase{
                                               "landscapeBarsLeftAndRight", 1920, 1080, {656, 0, 607, 1080}},
                                           FitCase{"tallBarsAboveAndBelow", 750, 2000, {0, 333, 750, 1334}},
                                           FitCase{"doubled", 1500, 2668, {0, 0, 1500, 2668}},
                                           FitCase{"nothingToDrawOn", 0, 0, {0, 0, 0, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Letterbox, WindowPixelsBecomeLogicalPixelsFromTheBottomLeft)
{
    Letterbox b = Letterbox::Fit(1920, 1080, 750, 1334);
    // The top-left corner of the picture in window pixels (y down) is the logical top-left (y up).
    Vector2 topLeft = b.ToLogical(static_cast<float>(b.x), 0, 1080, 750, 1334);
    EXPECT_NEAR(topLeft.x, 0, 1e-3);
    EXPECT_NEAR(topLeft.y, 1334, 1e-3);
    // Whole-pixel placement costs a little accuracy: (960 - 656) * 750 / 607 is 375.6, hence the
    // tolerance of 1.
    Vector2 centre = b.ToLogical(960, 540, 1080, 750, 1334);
    EXPECT_NEAR(centre.x, 375, 1.0);
    EXPECT_NEAR(centre.y, 667, 1.0);
    // Here x comes to about -798: points on a bar must not be clamped to the screen's edge.
    Vector2 bar = b.ToLogical(10, 540, 1080, 750, 1334);
    EXPECT_LT(bar.x, 0) << "a click on the bar lies off the logical screen";
}
