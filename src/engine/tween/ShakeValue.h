#pragma once

#include "engine/core/Quaternion.h"
#include "engine/core/Vector.h"
#include "engine/tween/TransformChannel.h"
#include "engine/tween/TweenValue.h"

#include <vector>

namespace engine
{
class Transform;

/// A random jitter of the local value: `vibrato` random offsets per second within ±strength on each
/// axis, visited in turn, ending where it started. The offsets are drawn from engine::Random when the
/// tween starts, so a seeded run shakes the same way every time. With fadeOut they shrink toward the end.
class ShakeValue : public TweenValue
{
public:
    ShakeValue(Transform* transform, TransformChannel channel, Vector3 strength, float duration, int vibrato,
               bool fadeOut);

    void Capture(bool isRelative, bool isFrom) override;
    void Apply(float progress, long long round) override;

private:
    Transform* transform_;
    TransformChannel channel_;
    Vector3 strength_;
    int count_;
    bool fadeOut_;
    std::vector<Vector3> points_;
    Vector3 start_;
    Quaternion startRotation_;
};
} // namespace engine
