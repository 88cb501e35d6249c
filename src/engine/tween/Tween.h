#pragma once

#include "engine/core/Color.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector.h"
#include "engine/tween/Ease.h"
#include "engine/tween/RotateMode.h"
#include "engine/tween/TweenHandle.h"

#include <functional>
#include <string_view>

namespace engine
{
class GameObject;
class Transform;

/// Making tweens, and acting on groups of them by label or target.
///
/// A tween of a transform goes with its object: it dies when the object is destroyed, and
/// Tween::KillTarget(object) finds it. Getter/setter tweens have no object unless given one with
/// SetTarget; give it whenever the functions reach into an object. Every tween runs on the scaled
/// clock (time scale 0 stops it) unless SetUpdate(true), uses Tween::defaultEase unless SetEase, and
/// reads its start value when it starts, after its delay. Bad arguments (no transform, no getter)
/// give a logged error and a handle that does nothing.
///
///     co_await Tween::LocalRotate(lid, {0, 0, 0}, 0.5f).SetEase(Ease::OutQuad); // resumes at the end
class Tween
{
public:
    /// The ease of every tween made without SetEase. Sequences default to Linear over their whole time.
    static inline Ease defaultEase = Ease::OutQuad;

    // Transforms: position.
    static TweenHandle Move(Transform* transform, Vector3 to, float duration);
    static TweenHandle MoveX(Transform* transform, float to, float duration);
    static TweenHandle MoveY(Transform* transform, float to, float duration);
    static TweenHandle MoveZ(Transform* transform, float to, float duration);
    static TweenHandle LocalMove(Transform* transform, Vector3 to, float duration);
    static TweenHandle LocalMoveX(Transform* transform, float to, float duration);
    static TweenHandle LocalMoveY(Transform* transform, float to, float duration);
    static TweenHandle LocalMoveZ(Transform* transform, float to, float duration);

    // Transforms: rotation, to Euler angles in degrees or to a quaternion (the shortest way).
    static TweenHandle Rotate(Transform* transform, Vector3 eulerAngles, float duration,
                              RotateMode mode = RotateMode::Fast);
    static TweenHandle LocalRotate(Transform* transform, Vector3 eulerAngles, float duration,
                                   RotateMode mode = RotateMode::Fast);
    static TweenHandle RotateQuaternion(Transform* transform, Quaternion to, float duration);
    static TweenHandle LocalRotateQuaternion(Transform* transform, Quaternion to, float duration);

    // Transforms: local scale.
    static TweenHandle Scale(Transform* transform, Vector3 to, float duration);
    static TweenHandle Scale(Transform* transform, float to, float duration);
    static TweenHandle ScaleX(Transform* transform, float to, float duration);
    static TweenHandle ScaleY(Transform* transform, float to, float duration);
    static TweenHandle ScaleZ(Transform* transform, float to, float duration);

    // Transforms: punches (a springy push that returns to the start) and shakes (a random jitter that
    // returns to the start, drawn from engine::Random), on the local position, rotation or scale.
    static TweenHandle PunchPosition(Transform* transform, Vector3 punch, float duration, int vibrato = 10,
                                     float elasticity = 1.0f);
    static TweenHandle PunchRotation(Transform* transform, Vector3 punch, float duration, int vibrato = 10,
                                     float elasticity = 1.0f);
    static TweenHandle PunchScale(Transform* transform, Vector3 punch, float duration, int vibrato = 10,
                                  float elasticity = 1.0f);
    static TweenHandle ShakePosition(Transform* transform, Vector3 strength, float duration, int vibrato = 10,
                                     bool fadeOut = true);
    static TweenHandle ShakePosition(Transform* transform, float strength, float duration, int vibrato = 10,
                                     bool fadeOut = true);
    static TweenHandle ShakeRotation(Transform* transform, Vector3 strength, float duration, int vibrato = 10,
                                     bool fadeOut = true);
    static TweenHandle ShakeScale(Transform* transform, Vector3 strength, float duration, int vibrato = 10,
                                  bool fadeOut = true);

    // Any value through a getter and a setter.
    static TweenHandle Float(std::function<float()> getter, std::function<void(float)> setter, float to,
                             float duration);
    static TweenHandle To(std::function<float()> getter, std::function<void(float)> setter, float to,
                          float duration);
    static TweenHandle To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 to,
                          float duration);
    static TweenHandle To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 to,
                          float duration);
    static TweenHandle To(std::function<Color()> getter, std::function<void(Color)> setter, Color to,
                          float duration);
    static TweenHandle ColorTo(std::function<Color()> getter, std::function<void(Color)> setter, Color to,
                               float duration);
    /// Only the alpha of a colour.
    static TweenHandle Fade(std::function<Color()> getter, std::function<void(Color)> setter, float alpha,
                            float duration);
    /// An interface element's anchored position (the widget layer passes its rect transform's accessors).
    static TweenHandle AnchorPos(std::function<Vector2()> getter, std::function<void(Vector2)> setter,
                                 Vector2 to, float duration);

    // Timing.
    /// A tween that only takes time: co_await it, or put it in a sequence.
    static TweenHandle Delay(float seconds);
    /// Calls fn after seconds on the tween clock (scaled unless SetUpdate(true)).
    static TweenHandle DelayedCall(float seconds, std::function<void()> fn);
    /// An empty sequence; fill it with Append, Join, Insert... before the next frame.
    static TweenHandle Sequence();

    // Groups, by label (SetId) or target. Each returns how many top-level tweens it acted on; tweens
    // inside a sequence are reached through their sequence's label.
    static int Kill(std::string_view label, bool complete = false);
    static int KillTarget(GameObject* target, bool complete = false);
    static int KillAll(bool complete = false);
    static int Play(std::string_view label);
    static int Pause(std::string_view label);
    static int PlayForward(std::string_view label);
    /// Those complete but kept alive (SetAutoKill(false)) play from their end back to their start.
    static int PlayBackwards(std::string_view label);
    static int Complete(std::string_view label);
    static int Restart(std::string_view label);
    static int Rewind(std::string_view label);
    /// Whether a living tween has this label (and, if asked, is playing).
    static bool IsTweening(std::string_view label, bool alsoCheckIfPlaying = false);
    static bool IsTweening(const GameObject* target, bool alsoCheckIfPlaying = false);
    /// Living top-level tweens and sequences.
    static int ActiveCount();
};
} // namespace engine
