/*
 * Checks the easing functions as plain mathematics: a time, a duration and optional shape
 * parameters go in, and a progress value comes out. One test runs every ease through its end
 * points, another compares values along the way with formulas written out here, and the rest cover
 * the shape parameters and the names. The formulas are worked out separately from EaseEvaluate, so
 * a changed curve shows up as a difference.
 */
#include "engine/tween/Ease.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <vector>

using engine::Ease;
using engine::EaseEvaluate;
using engine::EaseName;

namespace
{
constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kS = engine::kDefaultOvershoot;

// Walks the enumeration by number, which relies on its values being contiguous and on Unset and
// InOutFlash being the first and last. An ease added after InOutFlash would be passed over until
// the bound moves.
std::vector<Ease> AllEases()
{
    std::vector<Ease> all;
    for (int i = static_cast<int>(Ease::Unset); i <= static_cast<int>(Ease::InOutFlash); ++i)
        all.push_back(static_cast<Ease>(i));
    return all;
}

float OutBounceAt(float t)
{
    // The third of the four bounce arcs holds t = 0.8.
    if (t == 0.5f) return 7.5625f * std::pow(0.5f - 1.5f / 2.75f, 2.0f) + 0.75f;
    return 7.5625f * std::pow(t - 2.25f / 2.75f, 2.0f) + 0.9375f;
}
} // namespace

TEST(EaseTest, EveryEaseStartsAtZeroAndEndsAtOne)
{
    for (Ease e : AllEases())
    {
        SCOPED_TRACE(EaseName(e));
        // The ends are compared exactly, not within a tolerance, so that an eased value can land
        // on its target without a remainder.
        EXPECT_EQ(EaseEvaluate(e, 0.0f), 0.0f);
        EXPECT_EQ(EaseEvaluate(e, 1.0f), 1.0f);
        EXPECT_EQ(EaseEvaluate(e, 0.0f, 2.5f), 0.0f);
        EXPECT_EQ(EaseEvaluate(e, 2.5f, 2.5f), 1.0f);
        // Outside the range clamps; a zero duration counts as finished.
        EXPECT_EQ(EaseEvaluate(e, -1.0f), 0.0f);
        EXPECT_EQ(EaseEvaluate(e, 3.0f, 2.5f), 1.0f);
        // Dividing 0 by 0 would give NaN, so a zero duration needs an answer of its own.
        EXPECT_EQ(EaseEvaluate(e, 0.0f, 0.0f), 1.0f);
    }
}

TEST(EaseTest, MidValuesMatchClosedForms)
{
    const float a = kS, p = 0.3f;
    // The phase shift of the elastic curves, which makes them begin at 0. The asin needs an
    // amplitude a of at least 1. The calls below pass neither amplitude nor period, so a and p
    // must equal the defaults of EaseEvaluate.
    const float s = p / (2.0f * kPi) * std::asin(1.0f / a);
    struct Case
    {
        Ease ease;
        float t;
        float expected;
    };
    // Many InOut rows follow from the plain curve at half scale: InOutQuad at 0.25 is half of
    // InQuad at 0.5, so 0.125, and at 0.75 it mirrors to 0.875. Unset shares its value with
    // OutQuad. InOutFlash at 0.25 is 1 whatever its envelope, because the sine is at its peak
    // there.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InSine, 0.5f, 1.0f - std::cos(kPi / 4.0f)},
        {Ease::OutSine, 0.5f, std::sin(kPi / 4.0f)},
        {Ease::InOutSine, 0.25f, (1.0f - std::cos(kPi / 4.0f)) / 2.0f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::Unset, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.75f, 0.9375f},
        {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::OutQuart, 0.5f, 0.9375f},
        {Ease::InOutQuart, 0.25f, 8.0f * std::pow(0.25f, 4.0f)},
        {Ease::InQuint, 0.5f, 1.0f / 32.0f},
        {Ease::OutQuint, 0.5f, 1.0f - 1.0f / 32.0f},
        {Ease::InOutQuint, 0.25f, 16.0f * std::pow(0.25f, 5.0f)},
        {Ease::InExpo, 0.5f, 1.0f / 32.0f},
        {Ease::OutExpo, 0.5f, 1.0f - 1.0f / 32.0f},
        {Ease::InOutExpo, 0.25f, std::pow(2.0f, -5.0f) / 2.0f},
        {Ease::InCirc, 0.5f, 1.0f - std::sqrt(0.75f)},
        {Ease::OutCirc, 0.5f, std::sqrt(0.75f)},
        {Ease::InOutCirc, 0.25f, (1.0f - std::sqrt(0.75f)) / 2.0f},
        {Ease::InBack, 0.5f, 0.25f * ((kS + 1.0f) * 0.5f - kS)},
        {Ease::OutBack, 0.5f, 1.0f + 0.25f * ((kS + 1.0f) * -0.5f + kS)},
        {Ease::OutBounce, 0.5f, OutBounceAt(0.5f)},
        {Ease::OutBounce, 0.8f, OutBounceAt(0.8f)},
        {Ease::InBounce, 0.5f, 1.0f - OutBounceAt(0.5f)},
        {Ease::InOutBounce, 0.75f, 0.5f + 0.5f * OutBounceAt(0.5f)},
        {Ease::OutElastic, 0.5f, a * std::pow(2.0f, -5.0f) * std::sin((0.5f - s) * 2.0f * kPi / p) + 1.0f},
        {Ease::InElastic, 0.5f, -(a * std::pow(2.0f, -5.0f) * std::sin((-0.5f - s) * 2.0f * kPi / p))},
        // Flash: the envelope plus |sin(n pi t)| of the rest, n = round(overshoot) = 2 by default.
        {Ease::Flash, 0.125f, 0.125f + 0.875f * std::sin(kPi / 4.0f)},
        {Ease::Flash, 0.5f, 0.5f},
        {Ease::InFlash, 0.125f, 0.015625f + 0.984375f * std::sin(kPi / 4.0f)},
        {Ease::OutFlash, 0.5f, 0.75f},
        {Ease::InOutFlash, 0.25f, 1.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(EaseName(c.ease)) + " at " + std::to_string(c.t));
        EXPECT_NEAR(EaseEvaluate(c.ease, c.t), c.expected, 1e-5f);
        EXPECT_NEAR(EaseEvaluate(c.ease, c.t * 4.0f, 4.0f), c.expected, 1e-5f); // time over a duration
    }
}

TEST(EaseTest, OvershootAmplitudeAndPeriodShapeTheirCurves)
{
    // No overshoot leaves the cubic.
    EXPECT_NEAR(EaseEvaluate(Ease::InBack, 0.5f, 1.0f, 0.0f), 0.125f, 1e-6f);
    // A larger overshoot dips further below zero: at 0.3 the curve is 0.09 * (1.2 - 3) = -0.162
    // for 3, against 0.09 * (0.6 - 1) = -0.036 for 1.
    EXPECT_LT(EaseEvaluate(Ease::InBack, 0.3f, 1.0f, 3.0f), EaseEvaluate(Ease::InBack, 0.3f, 1.0f, 1.0f));
    // Amplitude below 1 counts as 1 (shift = period / 4); a period of 0.4 at t = 0.1 is sin(0) -> exactly 1.
    EXPECT_NEAR(EaseEvaluate(Ease::OutElastic, 0.1f, 1.0f, 0.5f, 0.4f), 1.0f, 1e-5f);
    // With the shift of 0.1 the sine is at its peak here, so the value is 1 + 0.25 = 1.25.
    EXPECT_NEAR(EaseEvaluate(Ease::OutElastic, 0.2f, 1.0f, 0.5f, 0.4f),
                std::pow(2.0f, -2.0f) * std::sin((0.2f - 0.1f) * 2.0f * kPi / 0.4f) + 1.0f, 1e-5f);
    // One flash peaks at the middle; a fade of 1 halves it there.
    EXPECT_NEAR(EaseEvaluate(Ease::Flash, 0.5f, 1.0f, 1.0f), 1.0f, 1e-6f);
    // The envelope gives 0.5, and the fade cuts the flash's share from 0.5 to 0.25.
    EXPECT_NEAR(EaseEvaluate(Ease::Flash, 0.5f, 1.0f, 1.0f, 1.0f), 0.75f, 1e-6f);
    // Flashes never leave [0, 1].
    for (float t = 0.0f; t <= 1.0f; t += 0.01f)
    {
        float v = EaseEvaluate(Ease::InOutFlash, t, 1.0f, 5.0f, 0.0f);
        EXPECT_GE(v, 0.0f);
        EXPECT_LE(v, 1.0f);
    }
}

TEST(EaseTest, NamesFollowTheEnumeration)
{
    EXPECT_STREQ(EaseName(Ease::Unset), "Unset");
    // A name from inside the range reveals a list that has slipped by one entry, which the first
    // name alone would not.
    EXPECT_STREQ(EaseName(Ease::InOutCirc), "InOutCirc");
    EXPECT_STREQ(EaseName(Ease::InOutFlash), "InOutFlash");
    EXPECT_STREQ(EaseName(static_cast<Ease>(999)), "Unknown");
}
