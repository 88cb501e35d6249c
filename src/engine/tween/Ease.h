#pragma once

#include <functional>

namespace engine
{
/// Named easing curves. Unset means "the library's default" (Tween::defaultEase when a tween is made).
enum class Ease
{
    Unset,
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
    Flash,
    InFlash,
    OutFlash,
    InOutFlash,
};

/// A curve given as a function of normalised time (0..1) to eased progress.
using EaseFunction = std::function<float(float)>;

/// Overshoot of the back eases and amplitude of the elastic ones when none is given.
inline constexpr float kDefaultOvershoot = 1.70158f;

/// Eased progress at `time` of `duration` seconds. Every curve gives 0 at the start and 1 at the end.
/// overshootOrAmplitude: the back eases' overshoot, the elastic eases' amplitude, the flash eases' number
/// of flashes (rounded, at least 1). period: the elastic eases' period (0 picks the usual one), the flash
/// eases' fade of the flashes (0 keeps them at full strength; larger values fade them sooner).
/// Unset evaluates as OutQuad. A duration of 0 or less counts as finished.
float EaseEvaluate(Ease ease, float time, float duration, float overshootOrAmplitude = kDefaultOvershoot,
                   float period = 0.0f);
/// The same on normalised time t in [0, 1].
float EaseEvaluate(Ease ease, float t);

/// The name of an ease as written in code ("InOutCirc"); "Unknown" for a value outside the list.
const char* EaseName(Ease ease);
} // namespace engine
