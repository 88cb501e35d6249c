#pragma once

#include "engine/core/Quaternion.h"
#include "engine/core/Vector.h"
#include "engine/tween/TransformChannel.h"
#include "engine/tween/TweenValue.h"

namespace engine
{
class Transform;

/// A springy push: the local value swings toward `punch` and back, `vibrato` half-swings that die away
/// over the tween, and ends where it started. Swings against the push are scaled by `elasticity` (0..1).
class PunchValue : public TweenValue
{
public:
    PunchValue(Transform* transform, TransformChannel channel, Vector3 punch, int vibrato, float elasticity);

    void Capture(bool isRelative, bool isFrom) override;
    void Apply(float progress, long long round) override;

    /// The displacement at progress t (0..1).
    static Vector3 Offset(Vector3 punch, int vibrato, float elasticity, float t);

private:
    Transform* transform_;
    TransformChannel channel_;
    Vector3 punch_;
    int vibrato_;
    float elasticity_;
    Vector3 start_;
    Quaternion startRotation_;
};
} // namespace engine
