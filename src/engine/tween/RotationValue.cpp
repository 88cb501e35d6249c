/*
 * Tweens a transform's rotation by one of three routes: a turn about a fixed axis, interpolated
 * Euler angles, or angles added to a base rotation. Capture reads the current rotation and
 * prepares the fields its route needs, and Apply then computes the result from those fields, never
 * from the last frame's rotation, so errors don't build up. Capture must come first.
 */
#include "engine/tween/RotationValue.h"

#include "engine/core/Maths.h"
#include "engine/core/Transform.h"

#include <cmath>

namespace engine
{
namespace
{
/// Axis and angle (degrees, 0..180) of the shortest turn that takes a to b, as in b = turn * a.
void ShortestTurn(Quaternion a, Quaternion b, Vector3& axis, float& angle)
{
    Quaternion d = (b * Quaternion::Inverse(a)).Normalized();
    // q and -q are the same rotation, but a negative w would describe the long way round: w = -0.5
    // means 240 degrees, flipped to 0.5 it is 120 about the opposite axis.
    if (d.w < 0.0f) d = {-d.x, -d.y, -d.z, -d.w};
    float w = Maths::Clamp(d.w, -1.0f, 1.0f);
    angle = 2.0f * std::acos(w) * Maths::Rad2Deg;
    float s = std::sqrt(std::fmax(0.0f, 1.0f - w * w));
    // With almost no turn the division would blow up and the axis has no meaning, so a fixed axis
    // with angle 0 stands in.
    axis = s > 1e-6f ? Vector3{d.x / s, d.y / s, d.z / s} : Vector3{0, 1, 0};
    if (s <= 1e-6f) angle = 0.0f;
}
} // namespace

RotationValue::RotationValue(Transform* transform, bool isLocal, Vector3 eulerAngles, RotateMode mode)
    : transform_(transform), isLocal_(isLocal), isQuaternion_(false), mode_(mode), givenEuler_(eulerAngles)
{
}

RotationValue::RotationValue(Transform* transform, bool isLocal, Quaternion rotation)
    : transform_(transform), isLocal_(isLocal), isQuaternion_(true), mode_(RotateMode::Fast),
      givenRotation_(rotation.Normalized())
{
}

Quaternion RotationValue::Read() const
{
    return isLocal_ ? transform_->localRotation() : transform_->rotation();
}

void RotationValue::Write(Quaternion q) const
{
    if (isLocal_)
        transform_->SetLocalRotation(q);
    else
        transform_->SetRotation(q);
}

void RotationValue::Capture(bool isRelative, bool isFrom)
{
    isFrom_ = isFrom;
    Quaternion current = Read();
    if (isQuaternion_)
    {
        // Multiplying on the right applies the given rotation about the object's own axes.
        Quaternion other = isRelative ? (current * givenRotation_).Normalized() : givenRotation_;
        start_ = isFrom ? other : current;
        end_ = isFrom ? current : other;
        ShortestTurn(start_, end_, turnAxis_, turnAngle_);
        return;
    }
    switch (mode_)
    {
    case RotateMode::Fast:
    case RotateMode::FastBeyond360:
    {
        Vector3 currentEuler = current.EulerAngles();
        Vector3 otherEuler = isRelative ? currentEuler + givenEuler_ : givenEuler_;
        startEuler_ = isFrom ? otherEuler : currentEuler;
        endEuler_ = isFrom ? currentEuler : otherEuler;
        // The current rotation is used as it was read, without a detour through Euler angles and
        // their rounding.
        start_ = isFrom ? Quaternion::Euler(otherEuler) : current;
        end_ = isFrom ? current : Quaternion::Euler(otherEuler);
        ShortestTurn(start_, end_, turnAxis_, turnAngle_);
        break;
    }
    case RotateMode::WorldAxisAdd:
    case RotateMode::LocalAxisAdd:
        base_ = current;
        // Taken once, so turns of the parent during the tween do not change the axes used.
        parentRotation_ =
            isLocal_ && transform_->parent() ? transform_->parent()->rotation() : Quaternion::identity();
        break;
    }
}

void RotationValue::Apply(float progress, long long round)
{
    // Whole rounds add to the progress, so round 2 at progress 0.5 turns 2.5 times the angle.
    float f = static_cast<float>(round) + progress;
    if (isQuaternion_ || mode_ == RotateMode::Fast)
    {
        if (progress == 1.0f && round == 0)
            Write(end_);
        else
            Write((Quaternion::AngleAxis(turnAngle_ * f, turnAxis_) * start_).Normalized());
        return;
    }
    switch (mode_)
    {
    case RotateMode::FastBeyond360:
        // The angles are not wrapped before conversion, so going from 0 to 720 passes 360 halfway.
        Write(Quaternion::Euler(
            progress == 1.0f && round == 0 ? endEuler_ : startEuler_ + (endEuler_ - startEuler_) * f));
        break;
    case RotateMode::WorldAxisAdd:
    {
        // From starts turned by the given angles and turns back to the current rotation.
        Quaternion turn = Quaternion::Euler(givenEuler_ * (isFrom_ ? 1.0f - f : f));
        // A local rotation is seen through its parent, so the world turn is converted into the
        // parent's space first. Multiplying the result by the parent's rotation gives turn *
        // parent * base, the wanted world rotation.
        if (isLocal_)
            Write((Quaternion::Inverse(parentRotation_) * turn * parentRotation_ * base_).Normalized());
        else
            Write((turn * base_).Normalized());
        break;
    }
    case RotateMode::LocalAxisAdd:
        Write((base_ * Quaternion::Euler(givenEuler_ * (isFrom_ ? 1.0f - f : f))).Normalized());
        break;
    // Already handled by the early return above.
    case RotateMode::Fast:
        break;
    }
}
} // namespace engine
