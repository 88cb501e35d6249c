#pragma once

#include "engine/core/Quaternion.h"
#include "engine/core/Vector.h"
#include "engine/tween/RotateMode.h"
#include "engine/tween/TweenValue.h"

namespace engine
{
class Transform;

/// The world or local rotation of a transform, tweened to Euler angles in one of the rotate modes or
/// to a quaternion (the shortest way).
class RotationValue : public TweenValue
{
public:
    RotationValue(Transform* transform, bool isLocal, Vector3 eulerAngles, RotateMode mode);
    RotationValue(Transform* transform, bool isLocal, Quaternion rotation);

    void Capture(bool isRelative, bool isFrom) override;
    void Apply(float progress, long long round) override;

private:
    Quaternion Read() const;
    void Write(Quaternion q) const;

    Transform* transform_;
    bool isLocal_;
    bool isQuaternion_;
    RotateMode mode_;
    Vector3 givenEuler_;
    Quaternion givenRotation_;
    bool isFrom_ = false;

    Quaternion start_, end_;        // Fast and quaternion tweens
    Vector3 turnAxis_{0, 1, 0};     // the shortest turn from start_ to end_
    float turnAngle_ = 0.0f;        // its angle in degrees
    Vector3 startEuler_, endEuler_; // FastBeyond360
    Quaternion base_;               // axis-add modes: the rotation the angles are added to
    Quaternion parentRotation_;     // WorldAxisAdd on a local rotation: the parent's world rotation
};
} // namespace engine
