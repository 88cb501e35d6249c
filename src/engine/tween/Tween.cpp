/*
 * Builds tweens and hands them to the TweenManager, giving the caller back a small handle. A
 * property tween is made in steps: the arguments are checked, a value object (a getter/setter
 * lerp, rotation, punch or shake, or null when only time matters) is created, and Make wraps it in
 * a PropertyTween that the manager takes over. The checks come first because later steps read
 * t->gameObject() and move the accessors away. Group calls look up TweenManager::Existing() and
 * apply an operation to the tweens found by label or target, answering 0 or false when there is no
 * manager.
 */
#include "engine/tween/Tween.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/LerpValue.h"
#include "engine/tween/PropertyTween.h"
#include "engine/tween/PunchValue.h"
#include "engine/tween/RotationValue.h"
#include "engine/tween/SequenceTween.h"
#include "engine/tween/ShakeValue.h"
#include "engine/tween/TweenManager.h"

#include <cmath>
#include <memory>
#include <string>
#include <utility>

namespace engine
{
namespace
{
// Lets a finite duration of zero or more through unchanged. NaN, infinity and negatives are logged
// under the operation's name and become 0, so -1 gives a zero-length tween rather than no tween.
float CheckedDuration(float duration, const char* operation)
{
    if (std::isfinite(duration) && duration >= 0.0f) return duration;
    Log::Error(std::string("Tween::") + operation + ": bad duration " + std::to_string(duration) +
               ", using 0");
    return 0.0f;
}

// The common last step of every maker except Sequence. The value may be null for a tween that only
// takes time, and the object may be null for one that belongs to nothing.
TweenHandle Make(std::unique_ptr<TweenValue> value, float duration, GameObject* object, const char* operation)
{
    // Without a manager the value is simply destroyed and the caller gets an empty handle; this
    // happens before the duration is checked, so a bad one is not logged here.
    TweenManager* manager = TweenManager::Current();
    if (!manager) return {};
    auto tween = std::make_unique<PropertyTween>(std::move(value), CheckedDuration(duration, operation));
    // The default ease is read now, so changing Tween::defaultEase later leaves this tween as it
    // is. Unset is replaced here with OutQuad.
    tween->ease = Tween::defaultEase == Ease::Unset ? Ease::OutQuad : Tween::defaultEase;
    // The same object fills both roles: guard and target. These fields are set before Add because
    // ownership moves to the manager there.
    tween->guard = object;
    tween->target = object;
    return TweenHandle(manager->Add(std::move(tween)));
}

// Must pass before a maker calls t->gameObject() or builds lambdas that hold t, as both
// dereference the pointer without a check of their own.
bool HasTransform(const Transform* transform, const char* operation)
{
    if (transform) return true;
    Log::Error(std::string("Tween::") + operation + ": no transform");
    return false;
}

// Both functions are needed: calling an empty std::function throws, and that would happen while
// the tween runs, far from the call that made it.
template <class T>
bool HasAccessors(const std::function<T()>& getter, const std::function<void(T)>& setter,
                  const char* operation)
{
    if (getter && setter) return true;
    Log::Error(std::string("Tween::") + operation + ": no getter or setter");
    return false;
}

// Callers name T explicitly, since it cannot be deduced from a lambda passed as a std::function.
// The accessors are tested before they are moved into the LerpValue.
template <class T>
TweenHandle MakeLerp(std::function<T()> getter, std::function<void(T)> setter, T to, float duration,
                     GameObject* object, const char* operation)
{
    if (!HasAccessors(getter, setter, operation)) return {};
    return Make(std::make_unique<LerpValue<T>>(std::move(getter), std::move(setter), to), duration, object,
                operation);
}

// Chooses which pair of transform accessors MoveAxis binds.
enum class Space3
{
    World,
    Local
};

// Tweens one component as a plain float. The axis indexes the vector: 0 is x, 1 is y and 2 is z,
// and it is not range checked, so callers must keep to those.
TweenHandle MoveAxis(Transform* t, int axis, float to, float duration, Space3 space, const char* operation)
{
    if (!HasTransform(t, operation)) return {};
    std::function<float()> getter;
    std::function<void(float)> setter;
    if (space == Space3::World)
    {
        // The lambdas hold the raw transform pointer and so must not run after it is gone; passing
        // t->gameObject() below ties the tween to its object.
        getter = [t, axis] { return t->position()[axis]; };
        setter = [t, axis](float v)
        {
            // The whole position is read again on every write, so only this axis changes. At (1,
            // 2, 3), MoveX writing 5 gives (5, 2, 3), and a MoveY running alongside keeps its own
            // progress.
            Vector3 p = t->position();
            p[axis] = v;
            t->SetPosition(p);
        };
    }
    else
    {
        getter = [t, axis] { return t->localPosition()[axis]; };
        setter = [t, axis](float v)
        {
            Vector3 p = t->localPosition();
            p[axis] = v;
            t->SetLocalPosition(p);
        };
    }
    return MakeLerp<float>(std::move(getter), std::move(setter), to, duration, t->gameObject(), operation);
}

// The scale counterpart of MoveAxis, with the same read, change one component, write back pattern.
// It has no space argument because it works on the local scale only.
TweenHandle ScaleAxis(Transform* t, int axis, float to, float duration, const char* operation)
{
    if (!HasTransform(t, operation)) return {};
    return MakeLerp<float>([t, axis] { return t->localScale()[axis]; },
                           [t, axis](float v)
                           {
                               Vector3 s = t->localScale();
                               s[axis] = v;
                               t->SetLocalScale(s);
                           },
                           to, duration, t->gameObject(), operation);
}

// The duration goes only to Make, which checks it; PunchValue is built without one. MakeShake
// differs in this.
TweenHandle MakePunch(Transform* t, TransformChannel channel, Vector3 punch, float duration, int vibrato,
                      float elasticity, const char* operation)
{
    if (!HasTransform(t, operation)) return {};
    return Make(std::make_unique<PunchValue>(t, channel, punch, vibrato, elasticity), duration,
                t->gameObject(), operation);
}

TweenHandle MakeShake(Transform* t, TransformChannel channel, Vector3 strength, float duration, int vibrato,
                      bool fadeOut, const char* operation)
{
    if (!HasTransform(t, operation)) return {};
    // ShakeValue needs the duration too, so it is checked before construction and both receive the
    // same number. Make checks again, but a corrected value passes silently: -1 is logged once and
    // both get 0.
    float d = CheckedDuration(duration, operation);
    return Make(std::make_unique<ShakeValue>(t, channel, strength, d, vibrato, fadeOut), d, t->gameObject(),
                operation);
}

// Runs fn on the tweens carrying the label and returns the manager's count. With no existing
// manager there is nothing to act on, so the answer is 0.
template <class Fn> int ForLabel(std::string_view label, Fn fn)
{
    TweenManager* m = TweenManager::Existing();
    return m ? m->ForEachWithLabel(label, fn) : 0;
}
} // namespace

// Writes all three components at once, unlike MoveX and its siblings. If both run on one
// transform, whichever is applied last decides the shared axis.
TweenHandle Tween::Move(Transform* t, Vector3 to, float duration)
{
    if (!HasTransform(t, "Move")) return {};
    return MakeLerp<Vector3>([t] { return t->position(); }, [t](Vector3 v) { t->SetPosition(v); }, to,
                             duration, t->gameObject(), "Move");
}

TweenHandle Tween::MoveX(Transform* t, float to, float duration)
{
    return MoveAxis(t, 0, to, duration, Space3::World, "MoveX");
}
TweenHandle Tween::MoveY(Transform* t, float to, float duration)
{
    return MoveAxis(t, 1, to, duration, Space3::World, "MoveY");
}
TweenHandle Tween::MoveZ(Transform* t, float to, float duration)
{
    return MoveAxis(t, 2, to, duration, Space3::World, "MoveZ");
}

// Same as Move but through the local position, so the target is relative to the parent.
TweenHandle Tween::LocalMove(Transform* t, Vector3 to, float duration)
{
    if (!HasTransform(t, "LocalMove")) return {};
    return MakeLerp<Vector3>([t] { return t->localPosition(); }, [t](Vector3 v) { t->SetLocalPosition(v); },
                             to, duration, t->gameObject(), "LocalMove");
}

TweenHandle Tween::LocalMoveX(Transform* t, float to, float duration)
{
    return MoveAxis(t, 0, to, duration, Space3::Local, "LocalMoveX");
}
TweenHandle Tween::LocalMoveY(Transform* t, float to, float duration)
{
    return MoveAxis(t, 1, to, duration, Space3::Local, "LocalMoveY");
}
TweenHandle Tween::LocalMoveZ(Transform* t, float to, float duration)
{
    return MoveAxis(t, 2, to, duration, Space3::Local, "LocalMoveZ");
}

// The false passed to RotationValue selects world rotation; LocalRotate passes true. The mode is
// handed on unchanged and matters only for the Euler versions, as the quaternion ones take none.
TweenHandle Tween::Rotate(Transform* t, Vector3 eulerAngles, float duration, RotateMode mode)
{
    if (!HasTransform(t, "Rotate")) return {};
    return Make(std::make_unique<RotationValue>(t, false, eulerAngles, mode), duration, t->gameObject(),
                "Rotate");
}

TweenHandle Tween::LocalRotate(Transform* t, Vector3 eulerAngles, float duration, RotateMode mode)
{
    if (!HasTransform(t, "LocalRotate")) return {};
    return Make(std::make_unique<RotationValue>(t, true, eulerAngles, mode), duration, t->gameObject(),
                "LocalRotate");
}

// Uses the RotationValue constructor that takes a quaternion, with the same world or local flag as
// Rotate.
TweenHandle Tween::RotateQuaternion(Transform* t, Quaternion to, float duration)
{
    if (!HasTransform(t, "RotateQuaternion")) return {};
    return Make(std::make_unique<RotationValue>(t, false, to), duration, t->gameObject(), "RotateQuaternion");
}

TweenHandle Tween::LocalRotateQuaternion(Transform* t, Quaternion to, float duration)
{
    if (!HasTransform(t, "LocalRotateQuaternion")) return {};
    return Make(std::make_unique<RotationValue>(t, true, to), duration, t->gameObject(),
                "LocalRotateQuaternion");
}

TweenHandle Tween::Scale(Transform* t, Vector3 to, float duration)
{
    if (!HasTransform(t, "Scale")) return {};
    return MakeLerp<Vector3>([t] { return t->localScale(); }, [t](Vector3 v) { t->SetLocalScale(v); }, to,
                             duration, t->gameObject(), "Scale");
}

// Uniform scale: 2 becomes (2, 2, 2). The transform check happens in the vector overload, so a
// null transform is reported as "Scale" here too.
TweenHandle Tween::Scale(Transform* t, float to, float duration)
{
    return Scale(t, Vector3{to, to, to}, duration);
}

TweenHandle Tween::ScaleX(Transform* t, float to, float duration)
{
    return ScaleAxis(t, 0, to, duration, "ScaleX");
}
TweenHandle Tween::ScaleY(Transform* t, float to, float duration)
{
    return ScaleAxis(t, 1, to, duration, "ScaleY");
}
TweenHandle Tween::ScaleZ(Transform* t, float to, float duration)
{
    return ScaleAxis(t, 2, to, duration, "ScaleZ");
}

// The three punches differ only in the channel they displace and the name used in log messages.
TweenHandle Tween::PunchPosition(Transform* t, Vector3 punch, float duration, int vibrato, float elasticity)
{
    return MakePunch(t, TransformChannel::Position, punch, duration, vibrato, elasticity, "PunchPosition");
}

TweenHandle Tween::PunchRotation(Transform* t, Vector3 punch, float duration, int vibrato, float elasticity)
{
    return MakePunch(t, TransformChannel::Rotation, punch, duration, vibrato, elasticity, "PunchRotation");
}

TweenHandle Tween::PunchScale(Transform* t, Vector3 punch, float duration, int vibrato, float elasticity)
{
    return MakePunch(t, TransformChannel::Scale, punch, duration, vibrato, elasticity, "PunchScale");
}

TweenHandle Tween::ShakePosition(Transform* t, Vector3 strength, float duration, int vibrato, bool fadeOut)
{
    return MakeShake(t, TransformChannel::Position, strength, duration, vibrato, fadeOut, "ShakePosition");
}

// The one number becomes the bound for every axis, so 0.5 is passed on as (0.5, 0.5, 0.5). It is a
// limit on the offsets, not one offset shared by the axes.
TweenHandle Tween::ShakePosition(Transform* t, float strength, float duration, int vibrato, bool fadeOut)
{
    return ShakePosition(t, Vector3{strength, strength, strength}, duration, vibrato, fadeOut);
}

TweenHandle Tween::ShakeRotation(Transform* t, Vector3 strength, float duration, int vibrato, bool fadeOut)
{
    return MakeShake(t, TransformChannel::Rotation, strength, duration, vibrato, fadeOut, "ShakeRotation");
}

TweenHandle Tween::ShakeScale(Transform* t, Vector3 strength, float duration, int vibrato, bool fadeOut)
{
    return MakeShake(t, TransformChannel::Scale, strength, duration, vibrato, fadeOut, "ShakeScale");
}

// Does the same as the float overload of To; only the name in error messages differs. No object is
// passed, so the tween has no guard or target until SetTarget is called on the handle.
TweenHandle Tween::Float(std::function<float()> getter, std::function<void(float)> setter, float to,
                         float duration)
{
    return MakeLerp<float>(std::move(getter), std::move(setter), to, duration, nullptr, "Float");
}

TweenHandle Tween::To(std::function<float()> getter, std::function<void(float)> setter, float to,
                      float duration)
{
    return MakeLerp<float>(std::move(getter), std::move(setter), to, duration, nullptr, "To");
}

TweenHandle Tween::To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 to,
                      float duration)
{
    return MakeLerp<Vector2>(std::move(getter), std::move(setter), to, duration, nullptr, "To");
}

TweenHandle Tween::To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 to,
                      float duration)
{
    return MakeLerp<Vector3>(std::move(getter), std::move(setter), to, duration, nullptr, "To");
}

TweenHandle Tween::To(std::function<Color()> getter, std::function<void(Color)> setter, Color to,
                      float duration)
{
    return MakeLerp<Color>(std::move(getter), std::move(setter), to, duration, nullptr, "To");
}

// Equivalent to the Color overload of To apart from the logged name. It blends all the channels,
// whereas Fade touches alpha alone.
TweenHandle Tween::ColorTo(std::function<Color()> getter, std::function<void(Color)> setter, Color to,
                           float duration)
{
    return MakeLerp<Color>(std::move(getter), std::move(setter), to, duration, nullptr, "ColorTo");
}

TweenHandle Tween::Fade(std::function<Color()> getter, std::function<void(Color)> setter, float alpha,
                        float duration)
{
    // Checked here as well as in MakeLerp, because the lambdas below wrap the accessors and are
    // themselves never empty. MakeLerp's check would pass even if the caller's functions were
    // missing.
    if (!HasAccessors(getter, setter, "Fade")) return {};
    // Takes its own copy of the getter before the setter lambda moves the original away. Both
    // lambdas need one, and the order in which function arguments are evaluated is not fixed.
    auto readAlpha = [getter] { return getter().a; };
    return MakeLerp<float>(
        std::move(readAlpha),
        [getter = std::move(getter), setter = std::move(setter)](float a)
        {
            // Reads the current colour on each write so that changes made to red, green or blue
            // during the fade survive. With (1, 0, 0, 1) and an alpha of 0.25, the setter receives
            // (1, 0, 0, 0.25).
            Color c = getter();
            c.a = a;
            setter(c);
        },
        alpha, duration, nullptr, "Fade");
}

TweenHandle Tween::AnchorPos(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 to,
                             float duration)
{
    return MakeLerp<Vector2>(std::move(getter), std::move(setter), to, duration, nullptr, "AnchorPos");
}

// A null value leaves the PropertyTween with nothing to write; it only lasts for the given
// seconds.
TweenHandle Tween::Delay(float seconds)
{
    return Make(nullptr, seconds, nullptr, "Delay");
}

// The function sits in the tween's single completion slot, so calling OnComplete on the returned
// handle replaces fn instead of adding to it. With no manager the handle is empty and fn is
// dropped.
TweenHandle Tween::DelayedCall(float seconds, std::function<void()> fn)
{
    return Make(nullptr, seconds, nullptr, "DelayedCall").SetEase(Ease::Linear).OnComplete(std::move(fn));
}

// Bypasses Make, so it gets no default ease, guard or target here. Its target can come later from
// the first child that has one, or from SetTarget.
TweenHandle Tween::Sequence()
{
    TweenManager* manager = TweenManager::Current();
    if (!manager) return {};
    return TweenHandle(manager->Add(std::make_unique<SequenceTween>()));
}

// Goes to the manager directly rather than through ForLabel because the callback needs the manager
// itself to kill each tween.
int Tween::Kill(std::string_view label, bool complete)
{
    TweenManager* m = TweenManager::Existing();
    return m ? m->ForEachWithLabel(label, [&](TweenInstance& t) { m->Kill(t, complete); }) : 0;
}

// Matches on the target field, so it also reaches getter/setter tweens that were given this object
// with SetTarget.
int Tween::KillTarget(GameObject* target, bool complete)
{
    TweenManager* m = TweenManager::Existing();
    return m ? m->ForEachWithTarget(target, [&](TweenInstance& t) { m->Kill(t, complete); }) : 0;
}

int Tween::KillAll(bool complete)
{
    TweenManager* m = TweenManager::Existing();
    return m ? m->KillAll(complete) : 0;
}

// This and the next six calls forward to the matching TweenInstance method and return the number
// from ForLabel, which is 0 without a manager.
int Tween::Play(std::string_view label)
{
    return ForLabel(label, [](TweenInstance& t) { t.Play(); });
}
int Tween::Pause(std::string_view label)
{
    return ForLabel(label, [](TweenInstance& t) { t.Pause(); });
}
int Tween::PlayForward(std::string_view label)
{
    return ForLabel(label, [](TweenInstance& t) { t.PlayForward(); });
}
int Tween::PlayBackwards(std::string_view label)
{
    return ForLabel(label, [](TweenInstance& t) { t.PlayBackwards(); });
}
int Tween::Complete(std::string_view label)
{
    return ForLabel(label, [](TweenInstance& t) { t.Complete(); });
}
int Tween::Restart(std::string_view label)
{
    return ForLabel(label, [](TweenInstance& t) { t.Restart(); });
}
int Tween::Rewind(std::string_view label)
{
    return ForLabel(label, [](TweenInstance& t) { t.Rewind(); });
}

bool Tween::IsTweening(std::string_view label, bool alsoCheckIfPlaying)
{
    bool found = false;
    // If playing does not matter, the first match settles it; otherwise one match must be playing.
    // Two paused tweens give false with the flag set and true without it. Unlike
    // TweenHandle::IsPlaying, completion is not looked at.
    ForLabel(label, [&](TweenInstance& t) { found = found || !alsoCheckIfPlaying || t.isPlaying(); });
    return found;
}

// Same rule as the label version, but walking the tweens of a target. No manager means false.
bool Tween::IsTweening(const GameObject* target, bool alsoCheckIfPlaying)
{
    TweenManager* m = TweenManager::Existing();
    bool found = false;
    if (m)
        m->ForEachWithTarget(target, [&](TweenInstance& t)
                             { found = found || !alsoCheckIfPlaying || t.isPlaying(); });
    return found;
}

int Tween::ActiveCount()
{
    TweenManager* m = TweenManager::Existing();
    return m ? m->ActiveCount() : 0;
}
} // namespace engine
