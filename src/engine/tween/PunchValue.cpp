/*
 * Moves one transform channel by a decaying sine wave around the value stored by Capture, which
 * therefore has to run before Apply. Each Apply computes the offset afresh from progress, so
 * nothing accumulates.
 */
#include "engine/tween/PunchValue.h"

#include "engine/core/Maths.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

namespace engine
{
PunchValue::PunchValue(Transform* transform, TransformChannel channel, Vector3 punch, int vibrato,
                       float elasticity)
    : transform_(transform), channel_(channel), punch_(punch), vibrato_(std::max(1, vibrato)),
      elasticity_(Maths::Clamp01(elasticity))
{
}

Vector3 PunchValue::Offset(Vector3 punch, int vibrato, float elasticity, float t)
{
    t = Maths::Clamp01(t);
    // Each unit of vibrato is half a sine wave, so odd half-swings go with the punch and even ones
    // against it. Vibrato 2, elasticity 0.5 and t = 0.75 give -1 * 0.5 * 0.25, or -0.125 of the
    // punch.
    float swing = std::sin(Maths::PI * static_cast<float>(std::max(1, vibrato)) * t);
    if (swing < 0.0f) swing *= elasticity;
    return punch * (swing * (1.0f - t));
}

void PunchValue::Capture(bool, bool)
{
    switch (channel_)
    {
    case TransformChannel::Position:
        start_ = transform_->localPosition();
        break;
    case TransformChannel::Scale:
        start_ = transform_->localScale();
        break;
    case TransformChannel::Rotation:
        startRotation_ = transform_->localRotation();
        break;
    }
}

void PunchValue::Apply(float progress, long long)
{
    Vector3 offset = progress >= 1.0f ? Vector3::zero() : Offset(punch_, vibrato_, elasticity_, progress);
    ApplyChannelOffset(transform_, channel_, start_, startRotation_, offset);
}
} // namespace engine
