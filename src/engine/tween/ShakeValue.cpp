/*
 * Shakes one transform channel along a path of random offsets that begins and ends at zero. The
 * constructor fixes the number of segments, Capture stores the resting value and rolls the points,
 * and Apply blends between the two points around the current progress.
 */
#include "engine/tween/ShakeValue.h"

#include "engine/core/Maths.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

namespace engine
{
ShakeValue::ShakeValue(Transform* transform, TransformChannel channel, Vector3 strength, float duration,
                       int vibrato, bool fadeOut)
    : transform_(transform), channel_(channel), strength_(strength), fadeOut_(fadeOut)
{
    // At least one offset between the two rests; bounded so a bad duration cannot eat the memory.
    float shakes = std::fmax(0.0f, duration) * static_cast<float>(std::max(1, vibrato));
    // Counts segments, one more than the random points between the rests. Half a second at vibrato
    // 10 gives 5 random points and 6 segments.
    count_ = std::clamp(static_cast<int>(std::lround(shakes)), 1, 10000) + 1;
}

void ShakeValue::Capture(bool, bool)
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
    // One more point than segments; the first and last stay zero, so the shake starts and ends at
    // rest.
    points_.assign(static_cast<size_t>(count_) + 1, Vector3::zero());
    for (int i = 1; i < count_; ++i)
    {
        float fade = fadeOut_ ? 1.0f - static_cast<float>(i) / static_cast<float>(count_) : 1.0f;
        Vector3 s = strength_ * fade;
        points_[static_cast<size_t>(i)] = {Random::Range(-s.x, s.x), Random::Range(-s.y, s.y),
                                           Random::Range(-s.z, s.z)};
    }
}

void ShakeValue::Apply(float progress, long long)
{
    if (points_.empty()) return;
    float x = Maths::Clamp01(progress) * static_cast<float>(count_);
    // At progress 1, x equals count_; the cap keeps i + 1 inside the array and the blend lands on
    // the last point.
    int i = std::min(static_cast<int>(x), count_ - 1);
    Vector3 offset = Vector3::LerpUnclamped(points_[static_cast<size_t>(i)],
                                            points_[static_cast<size_t>(i) + 1], x - static_cast<float>(i));
    ApplyChannelOffset(transform_, channel_, start_, startRotation_, offset);
}
} // namespace engine
