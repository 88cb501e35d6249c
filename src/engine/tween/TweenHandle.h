#pragma once

#include "engine/core/Routine.h"
#include "engine/tween/Ease.h"
#include "engine/tween/LoopType.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace engine
{
class GameObject;
class TweenInstance;
class SequenceTween;

/// What `co_await handle;` waits with inside a routine: until the tween completes or dies (or, played
/// backwards, gets back to its start).
struct TweenAwaiter
{
    RoutineWait wait;
    bool isReady = false;
    bool await_ready() const noexcept { return isReady; }
    void await_suspend(Routine::Handle h) noexcept { wait.await_suspend(h); }
    void await_resume() const noexcept {}
};

/// A small value that names a tween or sequence by id. Keep it as long as you like: once the tween is
/// gone every call does nothing and every query answers as for a dead tween. Settings chain:
///     Tween::LocalMove(lid, {0, 2, 0}, 0.5f).SetEase(Ease::OutBack).SetDelay(0.2f).SetId("OpenMould");
/// Sequence operations (Append, Join, Insert...) work on handles from Tween::Sequence(). Control calls on
/// a tween that has been put into a sequence are ignored: control the sequence.
class TweenHandle
{
public:
    std::uint64_t id = 0;

    constexpr TweenHandle() = default;
    explicit constexpr TweenHandle(std::uint64_t id_) : id(id_) {}
    bool operator==(const TweenHandle&) const = default;

    // Settings. Values that are read when the tween starts (relative, from) only count before that.
    TweenHandle SetEase(Ease ease) const;
    TweenHandle SetEase(Ease ease, float overshootOrAmplitude) const;
    TweenHandle SetEase(Ease ease, float amplitude, float period) const;
    /// A curve of normalised time (like an authored animation curve).
    TweenHandle SetEase(EaseFunction curve) const;
    TweenHandle SetDelay(float seconds) const;
    /// loops: -1 endless (not allowed inside a sequence; it plays once there).
    TweenHandle SetLoops(int loops, LoopType type = LoopType::Restart) const;
    /// The given value is an offset: end = start + given, the start read when the tween starts.
    TweenHandle SetRelative(bool isRelative = true) const;
    /// Plays from the given value to the current one.
    TweenHandle From() const;
    /// A label shared by a group of tweens, for Tween::Kill(label), Tween::PlayBackwards(label)...
    TweenHandle SetId(std::string label) const;
    /// The object Tween::KillTarget finds it by; the tween also dies with that object.
    TweenHandle SetTarget(GameObject* target) const;
    /// With false the tween stays alive once complete (to be played backwards or restarted).
    TweenHandle SetAutoKill(bool autoKill = true) const;
    /// With true the tween runs on the real clock, ignoring the time scale.
    TweenHandle SetUpdate(bool ignoreTimeScale) const;
    TweenHandle OnStart(std::function<void()> fn) const;
    TweenHandle OnUpdate(std::function<void()> fn) const;
    TweenHandle OnStepComplete(std::function<void()> fn) const;
    TweenHandle OnComplete(std::function<void()> fn) const;
    /// When the tween dies by Kill, a label kill or the automatic kill at its end; not when its object
    /// is destroyed (the scene may be coming down).
    TweenHandle OnKill(std::function<void()> fn) const;
    /// When it gets back to its start by Rewind or by playing backwards.
    TweenHandle OnRewind(std::function<void()> fn) const;

    // Sequences (before the sequence starts). The tween given becomes the sequence's.
    TweenHandle Append(TweenHandle tween) const;
    /// At the start time of the last thing appended, inserted or joined.
    TweenHandle Join(TweenHandle tween) const;
    TweenHandle Insert(float atTime, TweenHandle tween) const;
    TweenHandle Prepend(TweenHandle tween) const;
    TweenHandle AppendInterval(float seconds) const;
    TweenHandle PrependInterval(float seconds) const;
    TweenHandle AppendCallback(std::function<void()> fn) const;
    TweenHandle InsertCallback(float atTime, std::function<void()> fn) const;
    TweenHandle PrependCallback(std::function<void()> fn) const;

    // Control.
    TweenHandle Play() const;
    TweenHandle Pause() const;
    /// From the start again, delay included.
    TweenHandle Restart() const;
    /// Back to the start, paused.
    TweenHandle Rewind() const;
    /// To the end at once (an endless tween: the end of its current round); OnComplete runs.
    TweenHandle Complete() const;
    void Kill(bool complete = false) const;
    /// Plays back toward the start; a complete tween kept alive plays from its end.
    TweenHandle PlayBackwards() const;
    TweenHandle PlayForward() const;
    /// To `time` seconds of play (all rounds, delay excluded); paused unless andPlay.
    TweenHandle Goto(float time, bool andPlay = false) const;

    // Queries.
    bool IsActive() const;
    bool IsPlaying() const;
    bool IsComplete() const;
    bool IsBackwards() const;
    bool IsSequence() const;
    float Elapsed(bool includeLoops = true) const;
    /// One round, or all of them (infinity when endless); delay excluded.
    float Duration(bool includeLoops = false) const;
    int Loops() const;
    long long CompletedLoops() const;
    std::string Label() const;

    TweenAwaiter operator co_await() const;

private:
    TweenInstance* Get() const;
    TweenInstance* Controllable() const;
    SequenceTween* Sequence(const char* operation) const;
    std::unique_ptr<TweenInstance> TakeChild(SequenceTween& sequence, TweenHandle child,
                                             const char* operation) const;
};
} // namespace engine
