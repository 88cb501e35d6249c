#pragma once

#include "engine/tween/Ease.h"
#include "engine/tween/LoopType.h"

#include <cstdint>
#include <functional>
#include <string>

namespace engine
{
class GameObject;
class TweenManager;

/// One tween or sequence as the manager keeps it: its settings, callbacks and play state. Game code
/// reaches it through a TweenHandle; only the tween library uses this class directly.
///
/// Time runs over `loops` rounds of `duration` seconds after `delay`. A tween reads its start value when
/// it starts (after the delay), then writes the eased value every frame it moves. Rounds restart, go
/// back and forth (yoyo) or continue from the last end (incremental).
class TweenInstance
{
public:
    using Callback = std::function<void()>;

    explicit TweenInstance(float duration);
    TweenInstance(const TweenInstance&) = delete;
    TweenInstance& operator=(const TweenInstance&) = delete;
    virtual ~TweenInstance() = default;

    // Bookkeeping, owned by the manager.
    std::uint64_t id = 0;
    TweenManager* manager = nullptr;
    TweenInstance* parent = nullptr; // the sequence that owns this tween
    int slot = -1;                   // index in the manager's list of top-level tweens
    int createdFrame = 0;

    // Settings.
    std::string label;
    GameObject* target = nullptr; // what Tween::KillTarget finds it by; it dies with this object
    GameObject* guard = nullptr;  // the object whose transform it writes; it dies with this object
    float duration = 0.0f;
    float delay = 0.0f;
    int loops = 1; // -1: endless
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    float overshootOrAmplitude = kDefaultOvershoot;
    float period = 0.0f;
    EaseFunction customEase;
    bool isRelative = false;
    bool isFrom = false;
    bool autoKill = true;
    bool ignoreTimeScale = false;
    Callback onStart, onUpdate, onStepComplete, onComplete, onKill, onRewind;

    virtual bool isSequence() const { return false; }
    /// Its object went away while it is part of a sequence: stop touching it, let the sequence go on.
    virtual void OnTargetGone() {}

    bool isKilled() const { return isKilled_; }
    bool isPlaying() const { return !isKilled_ && isPlaying_; }
    bool isComplete() const { return !isKilled_ && isComplete_; }
    bool isStarted() const { return isStarted_; }
    bool isBackwards() const { return isBackwards_; }
    long long completedLoops() const;
    /// Seconds played (delay excluded), of the current round or of all rounds.
    float Elapsed(bool includeLoops) const;
    /// All rounds, delay excluded; infinity when endless.
    float FullDuration() const;
    /// The time it takes inside a sequence: delay plus all rounds.
    float SequenceLength() const;
    /// Changes each time the tween reaches its end (or its start, playing backwards); awaiters watch it.
    unsigned endStamp() const { return endStamp_; }

    // Control of a top-level tween.
    void Advance(float deltaTime);
    void Play();
    void Pause();
    void PlayForward();
    void PlayBackwards();
    void Rewind();
    void Restart();
    void Complete();
    void Goto(float time, bool andPlay);
    /// Marks it dead; the manager unregisters it and calls OnKill.
    void MarkKilled();

    /// Puts a tween owned by a sequence at `localTime` of the sequence's clock (delay included).
    void GotoLocal(float localTime);

    /// Calls a callback if set (on a copy, so it may replace itself).
    static void Fire(const Callback& callback);

protected:
    virtual void Capture() = 0;
    virtual void Render(float progress, long long round) = 0;

private:
    float EffectiveDuration() const;
    float Epsilon() const;
    bool isFinite() const { return loops > 0; }
    bool AtEnd() const;
    bool AtStart() const { return loop_ == 0 && pos_ <= 0.0f; }
    void StateAt(float elapsed, long long& round, float& pos) const;
    void Start();
    void AdvanceBackward(float deltaTime);
    void MoveTo(long long round, float pos, bool fireSteps);
    void RenderRound(long long round, float pos);
    float Eased(float t) const;
    void ReachEnd();
    void RewindState();

    bool isStarted_ = false;
    bool isPlaying_ = true;
    bool isBackwards_ = false;
    bool isComplete_ = false;
    bool isKilled_ = false;
    float delayElapsed_ = 0.0f;
    long long loop_ = 0; // current round
    float pos_ = 0.0f;   // seconds into it
    unsigned endStamp_ = 0;
    unsigned control_ = 0; // bumped by every outside control call, so a callback's changes win
};
} // namespace engine
