/*
 * Keeps tweens and callbacks as entries with start times on one clock. The building methods place
 * entries and recompute the duration, Capture sorts them by start, and Render moves the clock from
 * cursor_ to the new time, sending each affected child to its own local time. The direction of
 * that move decides the order of the children and whether callbacks fire.
 */
#include "engine/tween/SequenceTween.h"

#include "engine/core/Maths.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine
{
SequenceTween::SequenceTween() : TweenInstance(0.0f)
{
    ease = Ease::Linear;
}

// The tail counts too, since an interval has no entry of its own and would otherwise not lengthen
// the sequence.
float SequenceTween::CurrentEnd() const
{
    float end = tail_;
    for (const Entry& e : entries_)
        end = std::fmax(end, e.start + (e.tween ? e.tween->SequenceLength() : 0.0f));
    return end;
}

// The tween must not be null, as it is used at once. lastStart_ is set here so that a following
// Join begins at the same time.
void SequenceTween::Place(float atTime, std::unique_ptr<TweenInstance> tween)
{
    tween->parent = this;
    lastStart_ = atTime;
    Entry e;
    e.start = atTime;
    e.tween = std::move(tween);
    entries_.push_back(std::move(e));
    UpdateDuration();
}

// Leaves lastStart_ and the duration stale; the callers set both afterwards. Moving the tail as
// well lets PrependInterval(2) on an empty sequence give a duration of 2.
void SequenceTween::Shift(float seconds)
{
    for (Entry& e : entries_)
        e.start += seconds;
    tail_ += seconds;
}

void SequenceTween::Append(std::unique_ptr<TweenInstance> tween)
{
    Place(CurrentEnd(), std::move(tween));
}

void SequenceTween::Join(std::unique_ptr<TweenInstance> tween)
{
    Place(lastStart_, std::move(tween));
}

void SequenceTween::Insert(float atTime, std::unique_ptr<TweenInstance> tween)
{
    Place(std::fmax(0.0f, atTime), std::move(tween));
}

void SequenceTween::Prepend(std::unique_ptr<TweenInstance> tween)
{
    // The length has to be read before the tween is moved away.
    Shift(tween->SequenceLength());
    Place(0.0f, std::move(tween));
}

void SequenceTween::AppendInterval(float seconds)
{
    // A Join after this starts together with the interval, not after it.
    lastStart_ = CurrentEnd();
    tail_ = lastStart_ + std::fmax(0.0f, seconds);
    UpdateDuration();
}

void SequenceTween::PrependInterval(float seconds)
{
    Shift(std::fmax(0.0f, seconds));
    lastStart_ = 0.0f;
    UpdateDuration();
}

void SequenceTween::AppendCallback(Callback callback)
{
    InsertCallback(CurrentEnd(), std::move(callback));
}

void SequenceTween::InsertCallback(float atTime, Callback callback)
{
    Entry e;
    e.start = std::fmax(0.0f, atTime);
    e.callback = std::move(callback);
    lastStart_ = e.start;
    entries_.push_back(std::move(e));
    UpdateDuration();
}

void SequenceTween::PrependCallback(Callback callback)
{
    InsertCallback(0.0f, std::move(callback));
}

std::vector<TweenInstance*> SequenceTween::Children() const
{
    std::vector<TweenInstance*> out;
    for (const Entry& e : entries_)
        if (e.tween) out.push_back(e.tween.get());
    return out;
}

void SequenceTween::Capture()
{
    // Stable, so entries with equal start times keep the order in which they were added.
    std::stable_sort(entries_.begin(), entries_.end(),
                     [](const Entry& a, const Entry& b) { return a.start < b.start; });
    UpdateDuration();
}

void SequenceTween::Render(float progress, long long)
{
    const float from = cursor_;
    const float to = Maths::Clamp01(progress) * duration;
    if (to >= from)
    {
        for (Entry& e : entries_)
        {
            if (!e.tween)
            {
                // Callbacks fire when the clock passes them going forward.
                if (from < e.start && e.start <= to)
                {
                    Fire(e.callback);
                    // The callback may have killed this sequence, so the remaining entries are
                    // left alone.
                    if (isKilled()) return;
                }
                continue;
            }
            if (to < e.start && !e.tween->isStarted()) continue; // not reached yet
            // A child jumped over in one large step still gets its end value: start 1, length 2
            // and clock 5 give local time 2. Later frames give 2 again and are skipped.
            float local = Maths::Clamp(to - e.start, 0.0f, e.tween->SequenceLength());
            if (local == e.lastLocal) continue;
            e.lastLocal = local;
            e.tween->GotoLocal(local);
            if (isKilled()) return;
        }
    }
    else
    {
        for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
        {
            Entry& e = *it;
            // Going backward, callbacks stay silent, and children that never started have nothing
            // to undo.
            if (!e.tween || !e.tween->isStarted()) continue;
            float local = Maths::Clamp(to - e.start, 0.0f, e.tween->SequenceLength());
            if (local == e.lastLocal) continue;
            e.lastLocal = local;
            e.tween->GotoLocal(local);
            if (isKilled()) return;
        }
    }
    // Back at the very start, callbacks at time 0 fire again on the way forward.
    cursor_ = (to <= 0.0f && to < from) ? -1.0f : to;
}
} // namespace engine
