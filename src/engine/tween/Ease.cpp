/*
 * Turns elapsed time into eased progress. EaseEvaluate reduces time and duration to a fraction t,
 * answers the two ends itself, and otherwise picks one formula by ease. The helpers above it hold
 * the curves that need several steps, and several are built from others by mirroring or by
 * squeezing two halves together. No state is kept between calls, so a curve can be sampled in any
 * order.
 */
#include "engine/tween/Ease.h"

#include "engine/core/Maths.h"

#include <cmath>

namespace engine
{
namespace
{
constexpr float kPi = Maths::PI;

// Four parabolas of the same steepness, each centred on its own low point. Because n equals d
// squared, the first reaches exactly 1 at t = 1/d, and each later arc is lifted so that it also
// starts at 1: half-widths of 0.5/d, 0.25/d and 0.125/d add 0.25, 0.0625 and 0.015625 to the
// offsets. Changing one constant alone makes the curve jump between arcs.
float OutBounce(float t)
{
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d)
    {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d)
    {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// Mirrors OutBounce in both time and value, so the small bounces come first: t = 0.25 gives 1 -
// OutBounce(0.75), about 0.027.
float InBounce(float t)
{
    return 1.0f - OutBounce(1.0f - t);
}

/// Phase shift of the elastic wave for an amplitude and period (an amplitude below 1 is raised to 1).
float ElasticShift(float& amplitude, float period)
{
    // asin needs an argument of at most 1, hence the minimum. The raised amplitude goes back
    // through the reference because the caller must scale its wave with the same value. A quarter
    // period is what the general formula gives for amplitude 1.
    if (amplitude < 1.0f)
    {
        amplitude = 1.0f;
        return period / 4.0f;
    }
    return period / (2.0f * kPi) * std::asin(1.0f / amplitude);
}

// Time is moved to -1..0 so the wave grows as t rises. The shift makes amplitude * sin equal -1 at
// t = 0, which the leading minus turns into an end value of 1.
float InElastic(float t, float amplitude, float period)
{
    if (period <= 0.0f) period = 0.3f;
    float s = ElasticShift(amplitude, period);
    t -= 1.0f;
    return -(amplitude * std::pow(2.0f, 10.0f * t) * std::sin((t - s) * 2.0f * kPi / period));
}

// The shift makes the wave term -1 at t = 0, so the curve starts at 0. At t = 1 a remainder of up
// to amplitude/1024 is left, which EaseEvaluate avoids by returning 1 itself.
float OutElastic(float t, float amplitude, float period)
{
    if (period <= 0.0f) period = 0.3f;
    float s = ElasticShift(amplitude, period);
    return amplitude * std::pow(2.0f, -10.0f * t) * std::sin((t - s) * 2.0f * kPi / period) + 1.0f;
}

float InOutElastic(float t, float amplitude, float period)
{
    if (period <= 0.0f) period = 0.3f * 1.5f;
    float s = ElasticShift(amplitude, period);
    // Time now runs from -1 to 1 with the midpoint at 0. There amplitude * wave is -1, so both
    // halves give 0.5 and join without a step.
    t = t * 2.0f - 1.0f;
    float wave = std::sin((t - s) * 2.0f * kPi / period);
    if (t < 0.0f) return -0.5f * amplitude * std::pow(2.0f, 10.0f * t) * wave;
    return 0.5f * amplitude * std::pow(2.0f, -10.0f * t) * wave + 1.0f;
}

// Ease-in for the first half and its mirror image for the second, meeting at 0.5. With power 2, t
// = 0.25 gives 0.125 and t = 0.75 gives 0.875.
float InOutPower(float t, float power)
{
    if (t < 0.5f) return std::pow(2.0f, power - 1.0f) * std::pow(t, power);
    return 1.0f - std::pow(-2.0f * t + 2.0f, power) / 2.0f;
}

/// The flash eases rise along an envelope and blink all the way to the end value `flashes` times on the
/// way; the blinks fade with `fade` (a power of the time left) and the curve lands on 1.
float Flashing(float envelope, float t, float flashes, float fade)
{
    // A whole number of half waves brings the blink back to zero at both ends, leaving just the
    // envelope there.
    float count = std::fmax(1.0f, std::round(flashes));
    float blink = std::fabs(std::sin(count * kPi * t));
    if (fade > 0.0f) blink *= std::pow(1.0f - t, fade);
    // The blink covers a share of the distance left to 1, so it cannot push an envelope within
    // 0..1 past 1. With 2 flashes, fade 1 and envelope 0.25 at t = 0.25, blink is 0.75 and the
    // result 0.8125.
    return envelope + (1.0f - envelope) * blink;
}
} // namespace

float EaseEvaluate(Ease ease, float time, float duration, float overshootOrAmplitude, float period)
{
    if (duration <= 0.0f) return 1.0f;
    float t = time / duration;
    if (!(t > 0.0f)) return 0.0f; // NaN counts as the start
    // Some formulas miss their ends slightly, such as OutExpo with 1 - 1/1024 at t = 1, so the end
    // is returned exactly here.
    if (t >= 1.0f) return 1.0f;
    const float s = overshootOrAmplitude;
    switch (ease)
    {
    case Ease::Linear:
        return t;
    case Ease::InSine:
        return 1.0f - std::cos(t * kPi / 2.0f);
    case Ease::OutSine:
        return std::sin(t * kPi / 2.0f);
    case Ease::InOutSine:
        return -(std::cos(kPi * t) - 1.0f) / 2.0f;
    case Ease::InQuad:
        return t * t;
    case Ease::Unset:
    case Ease::OutQuad:
        return 1.0f - (1.0f - t) * (1.0f - t);
    case Ease::InOutQuad:
        return InOutPower(t, 2.0f);
    case Ease::InCubic:
        return t * t * t;
    case Ease::OutCubic:
        return 1.0f - std::pow(1.0f - t, 3.0f);
    case Ease::InOutCubic:
        return InOutPower(t, 3.0f);
    case Ease::InQuart:
        return std::pow(t, 4.0f);
    case Ease::OutQuart:
        return 1.0f - std::pow(1.0f - t, 4.0f);
    case Ease::InOutQuart:
        return InOutPower(t, 4.0f);
    case Ease::InQuint:
        return std::pow(t, 5.0f);
    case Ease::OutQuint:
        return 1.0f - std::pow(1.0f - t, 5.0f);
    case Ease::InOutQuint:
        return InOutPower(t, 5.0f);
    case Ease::InExpo:
        return std::pow(2.0f, 10.0f * t - 10.0f);
    case Ease::OutExpo:
        return 1.0f - std::pow(2.0f, -10.0f * t);
    case Ease::InOutExpo:
        return t < 0.5f ? std::pow(2.0f, 20.0f * t - 10.0f) / 2.0f
                        : (2.0f - std::pow(2.0f, -20.0f * t + 10.0f)) / 2.0f;
    case Ease::InCirc:
        return 1.0f - std::sqrt(1.0f - t * t);
    case Ease::OutCirc:
        return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
    case Ease::InOutCirc:
        return t < 0.5f ? (1.0f - std::sqrt(1.0f - 4.0f * t * t)) / 2.0f
                        : (std::sqrt(1.0f - (-2.0f * t + 2.0f) * (-2.0f * t + 2.0f)) + 1.0f) / 2.0f;
    case Ease::InElastic:
        return InElastic(t, s, period);
    case Ease::OutElastic:
        return OutElastic(t, s, period);
    case Ease::InOutElastic:
        return InOutElastic(t, s, period);
    case Ease::InBack:
        // Negative until t passes s / (s + 1), which is the pull back before the move: with the
        // default overshoot, t = 0.5 gives about -0.088. An overshoot of 0 leaves a plain cubic.
        return t * t * ((s + 1.0f) * t - s);
    case Ease::OutBack:
    {
        float u = t - 1.0f;
        return u * u * ((s + 1.0f) * u + s) + 1.0f;
    }
    case Ease::InOutBack:
    {
        // Each half is drawn at half height, so the overshoot is enlarged to keep the visible dip
        // about the same, roughly 0.1 for the default.
        float s2 = s * 1.525f;
        float u = t * 2.0f;
        if (u < 1.0f) return 0.5f * (u * u * ((s2 + 1.0f) * u - s2));
        u -= 2.0f;
        return 0.5f * (u * u * ((s2 + 1.0f) * u + s2) + 2.0f);
    }
    case Ease::InBounce:
        return InBounce(t);
    case Ease::OutBounce:
        return OutBounce(t);
    case Ease::InOutBounce:
        return t < 0.5f ? InBounce(t * 2.0f) * 0.5f : OutBounce(t * 2.0f - 1.0f) * 0.5f + 0.5f;
    case Ease::Flash:
        // For the flash eases s is the number of flashes and period the fade; the four differ just
        // in the envelope passed first.
        return Flashing(t, t, s, period);
    case Ease::InFlash:
        return Flashing(t * t, t, s, period);
    case Ease::OutFlash:
        return Flashing(1.0f - (1.0f - t) * (1.0f - t), t, s, period);
    case Ease::InOutFlash:
        return Flashing(InOutPower(t, 2.0f), t, s, period);
    }
    // Reached only by a value outside the enum, which then behaves as Linear.
    return t;
}

float EaseEvaluate(Ease ease, float t)
{
    return EaseEvaluate(ease, t, 1.0f);
}

const char* EaseName(Ease ease)
{
    // Indexed by the enum's numeric value, so the order must match the declaration of Ease
    // exactly.
    static constexpr const char* names[] = {
        "Unset",      "Linear",       "InSine",  "OutSine",  "InOutSine",  "InQuad",
        "OutQuad",    "InOutQuad",    "InCubic", "OutCubic", "InOutCubic", "InQuart",
        "OutQuart",   "InOutQuart",   "InQuint", "OutQuint", "InOutQuint", "InExpo",
        "OutExpo",    "InOutExpo",    "InCirc",  "OutCirc",  "InOutCirc",  "InElastic",
        "OutElastic", "InOutElastic", "InBack",  "OutBack",  "InOutBack",  "InBounce",
        "OutBounce",  "InOutBounce",  "Flash",   "InFlash",  "OutFlash",   "InOutFlash"};
    // A negative value becomes a huge unsigned one, so the single upper bound check covers both
    // sides.
    auto i = static_cast<unsigned>(ease);
    return i < sizeof(names) / sizeof(names[0]) ? names[i] : "Unknown";
}
} // namespace engine
