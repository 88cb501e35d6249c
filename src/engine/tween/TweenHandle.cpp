/*
 * Implements the handle as an id that is looked up in the manager on every call, so a handle to a
 * tween that is gone quietly does nothing or returns a neutral value. Settings go through Get,
 * playback control through Controllable, and sequence building through Sequence and then
 * TakeChild, which moves a child's ownership from the manager into the sequence. Most calls return
 * the handle itself so they can be chained. Awaiting turns the id into a condition that is tested
 * until the tween ends or disappears.
 */
#include "engine/tween/TweenHandle.h"

#include "engine/core/Log.h"
#include "engine/tween/SequenceTween.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"

#include <cmath>
#include <string>
#include <utility>

namespace engine
{
// Id 0 means no tween. The pointer is meant for use within the current call; code that runs later
// must look the id up again, as the co_await condition does.
TweenInstance* TweenHandle::Get() const
{
    if (id == 0) return nullptr;
    TweenManager* m = TweenManager::Existing();
    return m ? m->Find(id) : nullptr;
}

// Null means either gone or inside a sequence, and only the second is logged. Children can still
// be found by id, so without this check a handle could move a child out of step with its sequence.
TweenInstance* TweenHandle::Controllable() const
{
    TweenInstance* t = Get();
    if (t && t->parent)
    {
        Log::Warning("Tween: a tween inside a sequence is controlled through its sequence");
        return nullptr;
    }
    return t;
}

// Gives the sequence only while it can still be filled. A vanished tween is ignored silently,
// while a plain tween or a started sequence is logged under the operation's name.
SequenceTween* TweenHandle::Sequence(const char* operation) const
{
    TweenInstance* t = Get();
    if (!t) return nullptr;
    if (!t->isSequence())
    {
        Log::Error(std::string("Tween: ") + operation + " needs a sequence");
        return nullptr;
    }
    if (t->isStarted())
    {
        Log::Error(std::string("Tween: ") + operation + " on a sequence that has already started");
        return nullptr;
    }
    // The cast is unchecked and relies on isSequence() having been true above.
    return static_cast<SequenceTween*>(t);
}

// Checks that the child can be put into the sequence and takes it out of the manager. A null
// result means it was refused and stays where it was. The null test must stay first, since the
// others read through c.
std::unique_ptr<TweenInstance> TweenHandle::TakeChild(SequenceTween& sequence, TweenHandle child,
                                                      const char* operation) const
{
    TweenInstance* c = child.Get();
    const char* problem = nullptr;
    if (!c)
        problem = "a tween that is gone";
    else if (c == &sequence)
        problem = "the sequence itself";
    else if (c->parent)
        problem = "a tween that is already in a sequence";
    else if (c->isStarted())
        problem = "a tween that has already started";
    if (problem)
    {
        Log::Error(std::string("Tween: ") + operation + " of " + problem);
        return nullptr;
    }
    // An endless child would leave the sequence without a finite length, so -1 loops become 1.
    // SetLoops applies the same rule to tweens already inside.
    if (c->loops < 0)
    {
        Log::Warning("Tween: an endless tween plays once inside a sequence");
        c->loops = 1;
    }
    // A sequence without a target of its own goes with the object of the first tween put into it.
    if (!sequence.target && c->target) sequence.manager->SetTarget(sequence, c->target);
    // Comes last, once nothing can refuse the child any more: ownership passes to the caller,
    // which must hand it to the sequence.
    return sequence.manager->TakeForSequence(*c);
}

// The shorter overloads end in the three-argument one, here with the default overshoot and a
// period of 0.
TweenHandle TweenHandle::SetEase(Ease ease) const
{
    return SetEase(ease, kDefaultOvershoot, 0.0f);
}

TweenHandle TweenHandle::SetEase(Ease ease, float overshootOrAmplitude) const
{
    return SetEase(ease, overshootOrAmplitude, 0.0f);
}

TweenHandle TweenHandle::SetEase(Ease ease, float amplitude, float period) const
{
    if (TweenInstance* t = Get())
    {
        // Unset is resolved to the default ease at the time of this call, not when the tween runs.
        t->ease = ease == Ease::Unset ? Tween::defaultEase : ease;
        t->overshootOrAmplitude = amplitude;
        t->period = period;
        // Drops a curve set earlier through the EaseFunction overload, so the named ease and a
        // custom curve do not both remain.
        t->customEase = nullptr;
    }
    return *this;
}

TweenHandle TweenHandle::SetEase(EaseFunction curve) const
{
    if (TweenInstance* t = Get()) t->customEase = std::move(curve);
    return *this;
}

TweenHandle TweenHandle::SetDelay(float seconds) const
{
    // Once started the delay is behind it; changing it then would pause a running tween.
    TweenInstance* t = Get();
    // Zero, negative, NaN and infinite delays all become 0.
    if (t && !t->isStarted()) t->delay = std::isfinite(seconds) && seconds > 0.0f ? seconds : 0.0f;
    return *this;
}

// Stores a count that is never 0: 0 becomes 1, and any negative such as -5 becomes -1, meaning
// endless. For a tween inside a sequence, negatives become 1 with a warning.
TweenHandle TweenHandle::SetLoops(int loops, LoopType type) const
{
    if (TweenInstance* t = Get())
    {
        if (loops == 0) loops = 1;
        if (loops < 0 && t->parent)
        {
            Log::Warning("Tween: an endless tween plays once inside a sequence");
            loops = 1;
        }
        t->loops = loops < 0 ? -1 : loops;
        t->loopType = type;
    }
    return *this;
}

TweenHandle TweenHandle::SetRelative(bool isRelative) const
{
    if (TweenInstance* t = Get()) t->isRelative = isRelative;
    return *this;
}

// Only raises the flag; no call on the handle lowers it again.
TweenHandle TweenHandle::From() const
{
    if (TweenInstance* t = Get()) t->isFrom = true;
    return *this;
}

TweenHandle TweenHandle::SetId(std::string label) const
{
    if (TweenInstance* t = Get()) t->label = std::move(label);
    return *this;
}

// Goes through the manager rather than writing the field, as TakeChild does when a sequence
// inherits its target.
TweenHandle TweenHandle::SetTarget(GameObject* target) const
{
    if (TweenInstance* t = Get()) t->manager->SetTarget(*t, target);
    return *this;
}

TweenHandle TweenHandle::SetAutoKill(bool autoKill) const
{
    if (TweenInstance* t = Get()) t->autoKill = autoKill;
    return *this;
}

TweenHandle TweenHandle::SetUpdate(bool ignoreTimeScale) const
{
    if (TweenInstance* t = Get()) t->ignoreTimeScale = ignoreTimeScale;
    return *this;
}

// Each event has one slot, here and in the setters below: a second call replaces the first
// function, and an empty function clears it.
TweenHandle TweenHandle::OnStart(std::function<void()> fn) const
{
    if (TweenInstance* t = Get()) t->onStart = std::move(fn);
    return *this;
}

TweenHandle TweenHandle::OnUpdate(std::function<void()> fn) const
{
    if (TweenInstance* t = Get()) t->onUpdate = std::move(fn);
    return *this;
}

TweenHandle TweenHandle::OnStepComplete(std::function<void()> fn) const
{
    if (TweenInstance* t = Get()) t->onStepComplete = std::move(fn);
    return *this;
}

TweenHandle TweenHandle::OnComplete(std::function<void()> fn) const
{
    if (TweenInstance* t = Get()) t->onComplete = std::move(fn);
    return *this;
}

TweenHandle TweenHandle::OnKill(std::function<void()> fn) const
{
    if (TweenInstance* t = Get()) t->onKill = std::move(fn);
    return *this;
}

TweenHandle TweenHandle::OnRewind(std::function<void()> fn) const
{
    if (TweenInstance* t = Get()) t->onRewind = std::move(fn);
    return *this;
}

// The sequence is resolved before the child is taken. If the sequence is refused, the tween stays
// in the manager and carries on by itself. Join, Insert and Prepend keep the same order.
TweenHandle TweenHandle::Append(TweenHandle tween) const
{
    if (SequenceTween* s = Sequence("Append"))
        if (auto child = TakeChild(*s, tween, "Append")) s->Append(std::move(child));
    return *this;
}

TweenHandle TweenHandle::Join(TweenHandle tween) const
{
    if (SequenceTween* s = Sequence("Join"))
        if (auto child = TakeChild(*s, tween, "Join")) s->Join(std::move(child));
    return *this;
}

// A NaN or infinite time becomes 0, the start of the sequence; negative times are passed on as
// given.
TweenHandle TweenHandle::Insert(float atTime, TweenHandle tween) const
{
    if (SequenceTween* s = Sequence("Insert"))
        if (auto child = TakeChild(*s, tween, "Insert"))
            s->Insert(std::isfinite(atTime) ? atTime : 0.0f, std::move(child));
    return *this;
}

TweenHandle TweenHandle::Prepend(TweenHandle tween) const
{
    if (SequenceTween* s = Sequence("Prepend"))
        if (auto child = TakeChild(*s, tween, "Prepend")) s->Prepend(std::move(child));
    return *this;
}

TweenHandle TweenHandle::AppendInterval(float seconds) const
{
    if (SequenceTween* s = Sequence("AppendInterval"))
        s->AppendInterval(std::isfinite(seconds) ? seconds : 0.0f);
    return *this;
}

TweenHandle TweenHandle::PrependInterval(float seconds) const
{
    if (SequenceTween* s = Sequence("PrependInterval"))
        s->PrependInterval(std::isfinite(seconds) ? seconds : 0.0f);
    return *this;
}

// Callbacks are not tweens, so TakeChild is not involved and only the sequence has to be valid.
TweenHandle TweenHandle::AppendCallback(std::function<void()> fn) const
{
    if (SequenceTween* s = Sequence("AppendCallback")) s->AppendCallback(std::move(fn));
    return *this;
}

TweenHandle TweenHandle::InsertCallback(float atTime, std::function<void()> fn) const
{
    if (SequenceTween* s = Sequence("InsertCallback"))
        s->InsertCallback(std::isfinite(atTime) ? atTime : 0.0f, std::move(fn));
    return *this;
}

TweenHandle TweenHandle::PrependCallback(std::function<void()> fn) const
{
    if (SequenceTween* s = Sequence("PrependCallback")) s->PrependCallback(std::move(fn));
    return *this;
}

// From here to Goto the calls use Controllable, so on a child of a sequence they log a warning and
// change nothing.
TweenHandle TweenHandle::Play() const
{
    if (TweenInstance* t = Controllable()) t->Play();
    return *this;
}

TweenHandle TweenHandle::Pause() const
{
    if (TweenInstance* t = Controllable()) t->Pause();
    return *this;
}

TweenHandle TweenHandle::Restart() const
{
    if (TweenInstance* t = Controllable()) t->Restart();
    return *this;
}

TweenHandle TweenHandle::Rewind() const
{
    if (TweenInstance* t = Controllable()) t->Rewind();
    return *this;
}

TweenHandle TweenHandle::Complete() const
{
    if (TweenInstance* t = Controllable()) t->Complete();
    return *this;
}

// Returns nothing, unlike the other controls, so it ends a chain.
void TweenHandle::Kill(bool complete) const
{
    if (TweenInstance* t = Controllable()) t->manager->Kill(*t, complete);
}

TweenHandle TweenHandle::PlayBackwards() const
{
    if (TweenInstance* t = Controllable()) t->PlayBackwards();
    return *this;
}

TweenHandle TweenHandle::PlayForward() const
{
    if (TweenInstance* t = Controllable()) t->PlayForward();
    return *this;
}

TweenHandle TweenHandle::Goto(float time, bool andPlay) const
{
    if (TweenInstance* t = Controllable()) t->Goto(std::isfinite(time) ? time : 0.0f, andPlay);
    return *this;
}

// True for as long as the manager can find the tween, which includes children of sequences and
// completed tweens that are kept alive.
bool TweenHandle::IsActive() const
{
    return Get() != nullptr;
}

// The playing flag alone is not enough: a tween that has reached its end counts as not playing.
bool TweenHandle::IsPlaying() const
{
    TweenInstance* t = Get();
    return t && t->isPlaying() && !t->isComplete();
}

bool TweenHandle::IsComplete() const
{
    TweenInstance* t = Get();
    return t && t->isComplete();
}

bool TweenHandle::IsBackwards() const
{
    TweenInstance* t = Get();
    return t && t->isBackwards();
}

bool TweenHandle::IsSequence() const
{
    TweenInstance* t = Get();
    return t && t->isSequence();
}

float TweenHandle::Elapsed(bool includeLoops) const
{
    TweenInstance* t = Get();
    return t ? t->Elapsed(includeLoops) : 0.0f;
}

// One loop's length by default, or the whole run when includeLoops is set. A result of 0 can mean
// either a zero-length tween or one that is gone.
float TweenHandle::Duration(bool includeLoops) const
{
    TweenInstance* t = Get();
    if (!t) return 0.0f;
    return includeLoops ? t->FullDuration() : t->duration;
}

// 0 can only mean the tween is gone if the count came from SetLoops, which never stores 0; -1
// means endless.
int TweenHandle::Loops() const
{
    TweenInstance* t = Get();
    return t ? t->loops : 0;
}

long long TweenHandle::CompletedLoops() const
{
    TweenInstance* t = Get();
    return t ? t->completedLoops() : 0;
}

// Returns a copy that outlives the tween. An unlabelled tween and a missing one both give an empty
// string.
std::string TweenHandle::Label() const
{
    TweenInstance* t = Get();
    return t ? t->label : std::string();
}

TweenAwaiter TweenHandle::operator co_await() const
{
    TweenAwaiter awaiter;
    TweenInstance* t = Get();
    // Nothing is left to wait for, so the coroutine continues at once. This also keeps an await on
    // an empty handle from hanging.
    if (!t || t->isComplete())
    {
        awaiter.isReady = true;
        return awaiter;
    }
    awaiter.wait.kind = WaitKind::Condition;
    // Captures the id and the current end stamp, not the pointer, because the tween may be
    // destroyed while the coroutine waits.
    awaiter.wait.condition = [key = id, stamp = t->endStamp()]
    {
        TweenManager* m = TweenManager::Existing();
        TweenInstance* tween = m ? m->Find(key) : nullptr;
        // Resumes when the tween is gone, so killing it releases the waiter, or when its stamp
        // differs from the one taken at the await. With a stamp of 3 captured, the wait lasts
        // while it still reads 3.
        return !tween || tween->endStamp() != stamp;
    };
    return awaiter;
}
} // namespace engine
