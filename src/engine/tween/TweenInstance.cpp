/*
 * Moves one tween along its rounds and turns each position into a rendered value. The position is
 * the pair loop_ and pos_, stored only by MoveTo. Advance steps a top-level tween and the control
 * calls move it directly, while a tween inside a sequence is placed by GotoLocal. Callbacks run in
 * the middle of this and may control or kill the same tween, so the top-level paths remember
 * control_ beforehand and drop their remaining work if it has changed.
 */
#include "engine/tween/TweenInstance.h"

#include "engine/core/Maths.h"
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine
{
namespace
{
constexpr float kTimeEpsilon = 1e-5f;       // frame times summed in float land a hair short of round numbers
constexpr float kMinDuration = 1e-6f;       // a zero-length tween still has a start and an end
constexpr long long kMaxStepCallbacks = 64; // per frame, however many tiny rounds a long frame skips
} // namespace

TweenInstance::TweenInstance(float duration_) : duration(std::fmax(0.0f, duration_)) {}

void TweenInstance::Fire(const Callback& callback)
{
    if (!callback) return;
    Callback copy = callback; // the callback may replace itself
    copy();
}

float TweenInstance::EffectiveDuration() const
{
    return std::fmax(duration, kMinDuration);
}

float TweenInstance::Epsilon() const
{
    // The tolerance shrinks with the round: a zero-length tween lasts 1e-6 s here and gets 2.5e-7,
    // since 1e-5 would exceed the whole round.
    return std::fmin(kTimeEpsilon, EffectiveDuration() * 0.25f);
}

long long TweenInstance::completedLoops() const
{
    return AtEnd() ? loop_ + 1 : loop_;
}

float TweenInstance::Elapsed(bool includeLoops) const
{
    float inRound = std::fmin(pos_, duration);
    return includeLoops ? static_cast<float>(loop_) * duration + inRound : inRound;
}

float TweenInstance::FullDuration() const
{
    return isFinite() ? duration * static_cast<float>(loops) : std::numeric_limits<float>::infinity();
}

float TweenInstance::SequenceLength() const
{
    return delay + duration * static_cast<float>(std::max(1, loops));
}

bool TweenInstance::AtEnd() const
{
    return isFinite() && loop_ >= loops - 1 && pos_ >= EffectiveDuration();
}

void TweenInstance::StateAt(float elapsed, long long& round, float& pos) const
{
    const float d = EffectiveDuration();
    if (!(elapsed > 0.0f))
    {
        round = 0;
        pos = 0.0f;
        return;
    }
    if (isFinite() && elapsed >= FullDuration() - Epsilon())
    {
        round = loops - 1;
        pos = d;
        return;
    }
    // With d = 0.5 and three rounds, 1.2 s gives round 2 at 0.2, while 1.5 s was caught above as
    // round 2 at 0.5. The tolerance can round n up early, leaving a tiny negative rest for the
    // clamp.
    double n = std::floor((static_cast<double>(elapsed) + Epsilon()) / d);
    round = static_cast<long long>(std::min(n, 1e15));
    pos = Maths::Clamp(static_cast<float>(elapsed - n * d), 0.0f, d);
}

void TweenInstance::Start()
{
    // Set before the callback, so that a Complete or Goto made from onStart does not start the
    // tween a second time.
    isStarted_ = true;
    Capture();
    Fire(onStart);
}

float TweenInstance::Eased(float t) const
{
    if (customEase) return customEase(t);
    return EaseEvaluate(ease, t, 1.0f, overshootOrAmplitude, period);
}

void TweenInstance::RenderRound(long long round, float pos)
{
    float t = Maths::Clamp01(pos / EffectiveDuration());
    // Odd yoyo rounds run mirrored: 0.1 s into round 1 of 0.5 s rounds gives t = 0.2, rendered as
    // 0.8.
    if (loopType == LoopType::Yoyo && (round % 2) == 1) t = 1.0f - t;
    Render(Eased(t), loopType == LoopType::Incremental ? round : 0);
}

void TweenInstance::MoveTo(long long round, float pos, bool fireSteps)
{
    if (round != loop_)
    {
        const bool forward = round > loop_;
        const float d = EffectiveDuration();
        const long long crossed = forward ? round - loop_ : loop_ - round;
        // The old round is first shown at the edge being crossed, so its final value is written
        // even when a frame jumps over it.
        RenderRound(loop_, forward ? d : 0.0f);
        if (fireSteps && onStepComplete)
        {
            unsigned before = control_;
            for (long long i = 0; i < std::min(crossed, kMaxStepCallbacks); ++i)
            {
                Fire(onStepComplete);
                // Leaves before loop_ and pos_ are stored, otherwise this move would overwrite a
                // Rewind or Goto made by the callback.
                if (isKilled_ || control_ != before) return;
            }
        }
        // Restarting rounds jump back to the other end; yoyo rounds carry on from where they are.
        if (loopType != LoopType::Yoyo) RenderRound(round, forward ? 0.0f : d);
    }
    loop_ = round;
    pos_ = pos;
    RenderRound(round, pos);
}

void TweenInstance::Advance(float dt)
{
    if (isKilled_ || !isPlaying_ || !(dt > 0.0f)) return;
    if (isBackwards_)
    {
        AdvanceBackward(dt);
        return;
    }
    if (delayElapsed_ < delay)
    {
        delayElapsed_ += dt;
        if (delayElapsed_ < delay - kTimeEpsilon) return;
        // What the frame has left after the delay is played at once: delay 0.2 with steps of 0.15
        // leaves 0.1 on the second frame.
        dt = std::fmax(0.0f, delayElapsed_ - delay);
        delayElapsed_ = delay;
    }
    unsigned before = control_;
    if (!isStarted_)
    {
        Start();
        if (isKilled_ || control_ != before || !isPlaying_) return;
    }
    const float d = EffectiveDuration();
    long long round = loop_;
    float pos = pos_ + dt;
    if (pos >= d - Epsilon())
    {
        if (isFinite() && round >= loops - 1)
            pos = d;
        else
        {
            // With d = 0.5, loop_ 0, pos_ 0.4 and dt 0.7, pos is 1.1, so the tween lands 0.1 s
            // into round 2. The minimum of one covers rounding that would floor a pos just under d
            // to zero.
            double n = std::max(1.0, std::floor((static_cast<double>(pos) + Epsilon()) / d));
            n = std::min(n, 1e15);
            round += static_cast<long long>(n);
            pos = Maths::Clamp(static_cast<float>(pos - n * d), 0.0f, d);
            if (isFinite() && round >= loops)
            {
                round = loops - 1;
                pos = d;
            }
        }
    }
    MoveTo(round, pos, true);
    if (isKilled_ || control_ != before) return;
    Fire(onUpdate);
    if (isKilled_ || control_ != before) return;
    if (AtEnd())
    {
        // MoveTo reports only rounds that were left, and the last one is never left, so its step
        // is reported here: three rounds played through give two calls there and one here.
        Fire(onStepComplete);
        if (isKilled_ || control_ != before) return;
        ReachEnd();
    }
}

void TweenInstance::AdvanceBackward(float dt)
{
    if (!isStarted_ || AtStart())
    {
        isPlaying_ = false;
        return;
    }
    const float d = EffectiveDuration();
    long long round = loop_;
    float pos = pos_ - dt;
    if (round == 0 && pos < Epsilon())
        pos = 0.0f;
    else if (pos < 0.0f)
    {
        // From 0.1 s into round 2 with d = 0.5 and dt 0.7, pos is -0.6: n = 2 rounds back, landing
        // 0.4 s into round 0. A step past the first round stops at the start.
        double n = std::floor(static_cast<double>(-pos) / d) + 1.0;
        long long back = static_cast<long long>(std::min(n, 1e15));
        if (back > round)
        {
            round = 0;
            pos = 0.0f;
        }
        else
        {
            round -= back;
            pos = Maths::Clamp(static_cast<float>(pos + n * d), 0.0f, d);
        }
    }
    unsigned before = control_;
    MoveTo(round, pos, true);
    if (isKilled_ || control_ != before) return;
    Fire(onUpdate);
    if (isKilled_ || control_ != before) return;
    if (AtStart())
    {
        // Arriving at the start stops the tween but does not kill it, whatever autoKill says.
        isPlaying_ = false;
        ++endStamp_;
        Fire(onRewind);
    }
}

void TweenInstance::ReachEnd()
{
    isComplete_ = true;
    isPlaying_ = false;
    isBackwards_ = false;
    ++endStamp_;
    unsigned before = control_;
    Fire(onComplete);
    if (isKilled_ || control_ != before || !isComplete_) return; // restarted or killed by the callback
    // A child is left alone because its sequence owns it. For a top-level tween onKill follows
    // onComplete.
    if (autoKill && !parent && manager) manager->Kill(*this, false);
}

void TweenInstance::Play()
{
    if (isKilled_ || parent) return;
    ++control_;
    if (!isComplete_) isPlaying_ = true;
}

void TweenInstance::Pause()
{
    if (isKilled_ || parent) return;
    ++control_;
    isPlaying_ = false;
}

void TweenInstance::PlayForward()
{
    if (isKilled_ || parent) return;
    ++control_;
    isBackwards_ = false;
    if (!isComplete_) isPlaying_ = true;
}

void TweenInstance::PlayBackwards()
{
    if (isKilled_ || parent) return;
    ++control_;
    isBackwards_ = true;
    if (!isStarted_ || AtStart())
    {
        isPlaying_ = false; // already where backwards play would end
        return;
    }
    isComplete_ = false;
    isPlaying_ = true;
}

void TweenInstance::RewindState()
{
    // An unstarted tween has captured nothing, so there is no start value to render. isStarted_ is
    // kept: a later Restart reuses the captured values and does not fire onStart again.
    if (isStarted_) MoveTo(0, 0.0f, false);
    delayElapsed_ = 0.0f;
    isComplete_ = false;
    isBackwards_ = false;
}

void TweenInstance::Rewind()
{
    if (isKilled_ || parent) return;
    ++control_;
    bool moved = isStarted_ && !AtStart();
    RewindState();
    isPlaying_ = false;
    if (moved) Fire(onRewind);
}

void TweenInstance::Restart()
{
    if (isKilled_ || parent) return;
    ++control_;
    RewindState();
    isPlaying_ = true;
}

void TweenInstance::Complete()
{
    if (isKilled_ || parent || isComplete_) return;
    ++control_;
    unsigned before = control_;
    if (!isStarted_)
    {
        delayElapsed_ = delay;
        Start();
        if (isKilled_ || control_ != before) return;
    }
    // An endless tween completes at the end of the round it is in.
    MoveTo(isFinite() ? loops - 1 : loop_, EffectiveDuration(), false);
    if (isKilled_ || control_ != before) return;
    Fire(onUpdate);
    if (isKilled_ || control_ != before) return;
    ReachEnd();
}

void TweenInstance::Goto(float time, bool andPlay)
{
    if (isKilled_ || parent) return;
    ++control_;
    unsigned before = control_;
    if (!isStarted_)
    {
        delayElapsed_ = delay;
        Start();
        if (isKilled_ || control_ != before) return;
    }
    delayElapsed_ = delay;
    long long round;
    float pos;
    StateAt(time, round, pos);
    isComplete_ = false;
    MoveTo(round, pos, false);
    if (isKilled_ || control_ != before) return;
    Fire(onUpdate);
    if (isKilled_ || control_ != before) return;
    if (AtEnd() && !isBackwards_)
        ReachEnd();
    else
        isPlaying_ = andPlay;
}

void TweenInstance::MarkKilled()
{
    isKilled_ = true;
    isPlaying_ = false;
    ++control_;
}

void TweenInstance::GotoLocal(float localTime)
{
    if (isKilled_) return;
    // An endless tween counts as one round here. With delay 0.2 and two rounds of 0.5 the end is
    // at 1.2, and localTime 0.8 becomes 0.6 of play, 0.1 s into round 1.
    const float full = duration * static_cast<float>(std::max(1, loops));
    const bool pastEnd = localTime >= delay + full;
    if (localTime < delay && !pastEnd)
    {
        // Back inside its delay: show the start again if it had moved.
        if (isStarted_ && !AtStart())
        {
            MoveTo(0, 0.0f, false);
            Fire(onUpdate);
        }
        isComplete_ = false;
        return;
    }
    // The start is put off until the delay has passed, so Capture reads the values of that moment,
    // not those from when the sequence was built.
    if (!isStarted_)
    {
        Start();
        if (isKilled_) return;
    }
    long long round;
    float pos;
    if (pastEnd)
    {
        round = std::max(1, loops) - 1;
        pos = EffectiveDuration();
    }
    else
        StateAt(localTime - delay, round, pos);
    MoveTo(round, pos, true);
    if (isKilled_) return;
    Fire(onUpdate);
    if (isKilled_) return;
    // The sequence may place it past the end repeatedly; isComplete_ lets these callbacks run once
    // per arrival, and moving back before the end arms them again.
    if (pastEnd && !isComplete_)
    {
        isComplete_ = true;
        ++endStamp_;
        Fire(onStepComplete);
        Fire(onComplete);
    }
    else if (!pastEnd)
        isComplete_ = false;
}
} // namespace engine
