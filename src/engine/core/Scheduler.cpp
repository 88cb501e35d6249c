/*
 * Runs coroutine chains and delayed calls at three points of a frame. Start wraps a routine in a
 * RoutineState and runs it up to its first wait. RoutineWait::await_suspend records in that state
 * what the chain is waiting for, and the matching Run method resumes it once that is met. Stopping
 * or cancelling only sets a flag. Compact removes flagged entries, and only while depth_ is zero,
 * so running code may stop itself or others.
 */
#include "engine/core/Scheduler.h"

#include "engine/core/Time.h"

#include <algorithm>

namespace engine
{
namespace
{
// Absorbs rounding from repeated subtraction: a wait with 0.000004 s left counts as due instead of
// costing another frame.
constexpr float kTimeEpsilon = 1e-5f;
}

// An awaited routine hands control straight back to the one awaiting it. Only the outermost
// routine, which has no continuation, marks the chain as finished.
std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept
{
    promise_type& p = h.promise();
    if (p.continuation) return p.continuation;
    if (p.state) p.state->finished = true;
    return std::noop_coroutine();
}

void RoutineWait::await_suspend(Routine::Handle h) noexcept
{
    RoutineState* s = h.promise().state;
    if (!s) return;
    // The handle may belong to a nested routine, so the chain continues at its innermost frame and
    // not at the root.
    s->resumePoint = h;
    s->wait = kind;
    s->remaining = seconds;
    s->condition = condition;
    s->waitFrame = Time::frameCount;
}

RoutineHandle Scheduler::Start(Component* owner, Routine routine)
{
    if (!routine.valid() || routine.done()) return {};
    auto state = std::make_unique<RoutineState>();
    state->id = nextId_++;
    state->owner = owner;
    state->root = std::move(routine);
    // Linked before the first Resume, because the first wait finds its state through the promise.
    state->root.handle().promise().state = state.get();
    state->resumePoint = state->root.handle();
    RoutineState& s = *state;
    // Listed before it runs, so the body can already be found by owner or id. The reference taken
    // above stays valid when the vector grows, since the state itself lives on the heap.
    routines_.push_back(std::move(state));
    Resume(s);
    return {s.id};
}

void Scheduler::Resume(RoutineState& s)
{
    if (s.finished || !s.resumePoint) return;
    s.wait = WaitKind::None;
    std::coroutine_handle<> h = s.resumePoint;
    // Cleared before resuming, because the body stores a new resume point when it reaches its next
    // wait.
    s.resumePoint = {};
    ++depth_;
    h.resume();
    --depth_;
    if (s.root.done()) s.finished = true;
}

// A routine that stops itself still runs on to its next suspension. Its frame is destroyed by a
// later Compact, once nothing is running.
void Scheduler::Stop(RoutineHandle handle)
{
    for (auto& s : routines_)
        if (s->id == handle.id)
        {
            s->finished = true;
            s->wait = WaitKind::None;
        }
    Compact();
}

void Scheduler::StopAll(const Component* owner)
{
    for (auto& s : routines_)
        if (s->owner == owner) s->finished = true;
    Compact();
}

bool Scheduler::IsRunning(RoutineHandle handle) const
{
    for (auto& s : routines_)
        if (s->id == handle.id) return !s->finished;
    return false;
}

size_t Scheduler::RunningCount() const
{
    return static_cast<size_t>(
        std::count_if(routines_.begin(), routines_.end(), [](auto& s) { return !s->finished; }));
}

void Scheduler::Invoke(Component* owner, std::string name, float delay, float repeat,
                       std::function<void()> fn)
{
    delayed_.push_back(
        std::make_unique<Delayed>(Delayed{owner, std::move(name), delay, repeat, std::move(fn)}));
}

void Scheduler::CancelInvoke(const Component* owner, std::string_view name)
{
    for (auto& d : delayed_)
        if (d->owner == owner && d->name == name) d->cancelled = true;
}

void Scheduler::CancelAllInvokes(const Component* owner)
{
    for (auto& d : delayed_)
        if (d->owner == owner) d->cancelled = true;
}

bool Scheduler::IsInvoking(const Component* owner, std::string_view name) const
{
    return std::any_of(delayed_.begin(), delayed_.end(),
                       [&](auto& d) { return !d->cancelled && d->owner == owner && d->name == name; });
}

bool Scheduler::IsInvoking(const Component* owner) const
{
    return std::any_of(delayed_.begin(), delayed_.end(),
                       [&](auto& d) { return !d->cancelled && d->owner == owner; });
}

void Scheduler::RunUpdateWaits(float dt, float unscaledDt, int frame)
{
    currentFrame = frame;
    // Delayed calls first, in the order they were asked for. Entries are only removed by Compact.
    ++depth_;
    // The size is read on each turn, so calls added by a callback are visited in this same pass.
    for (size_t i = 0; i < delayed_.size(); ++i)
    {
        Delayed* d = delayed_[i].get();
        if (d->cancelled) continue;
        d->remaining -= dt;
        if (d->remaining > kTimeEpsilon) continue;
        // Rescheduled before the call, so a cancel from inside the callback holds. Adding to the
        // remainder keeps the rhythm: with repeat 0.5 and -0.02 left over, the next wait is 0.48.
        // A repeat of 0 adds dt, which makes the call due again in the next pass.
        if (d->repeat >= 0.0f)
            d->remaining += d->repeat > 0.0f ? d->repeat : dt;
        else
            d->cancelled = true;
        auto fn = d->fn; // the call may add or cancel delayed calls
        fn();
    }
    --depth_;
    size_t count = routines_.size();
    // The count is taken beforehand, so routines started during the pass are not visited in it.
    for (size_t i = 0; i < count && i < routines_.size(); ++i)
    {
        RoutineState& s = *routines_[i];
        // A wait begun in this frame is skipped, so it is not charged for time that passed before
        // it started.
        if (s.finished || s.waitFrame >= frame) continue;
        bool due = false;
        switch (s.wait)
        {
        case WaitKind::NextFrame:
            due = true;
            break;
        case WaitKind::Seconds:
            s.remaining -= dt;
            due = s.remaining <= kTimeEpsilon;
            break;
        case WaitKind::RealSeconds:
            s.remaining -= unscaledDt;
            due = s.remaining <= kTimeEpsilon;
            break;
        default:
            break;
        }
        if (due) Resume(s);
    }
    Compact();
}

// Has no frame check, so a condition wait begun earlier in the same frame can already resume here.
// An empty condition counts as met.
void Scheduler::RunConditionWaits(int frame)
{
    size_t count = routines_.size();
    for (size_t i = 0; i < count && i < routines_.size(); ++i)
    {
        RoutineState& s = *routines_[i];
        if (s.finished || s.wait != WaitKind::Condition) continue;
        if (!s.condition || s.condition()) Resume(s);
    }
    (void)frame;
    Compact();
}

void Scheduler::RunEndOfFrame(int frame)
{
    size_t count = routines_.size();
    for (size_t i = 0; i < count && i < routines_.size(); ++i)
    {
        RoutineState& s = *routines_[i];
        // Unlike the update pass, this accepts waits begun in the current frame.
        if (!s.finished && s.wait == WaitKind::EndOfFrame && s.waitFrame <= frame) Resume(s);
    }
    Compact();
}

void Scheduler::Compact()
{
    if (depth_ > 0) return; // never destroy a frame that is running
    std::vector<std::unique_ptr<RoutineState>> dead;
    // Dead states leave the list before their frames are destroyed, so destructors that query the
    // scheduler find no null entries.
    for (auto& s : routines_)
        if (s->finished) dead.push_back(std::move(s));
    routines_.erase(std::remove(routines_.begin(), routines_.end(), nullptr), routines_.end());
    dead.clear(); // destroys the frames (which may not start new routines)
    delayed_.erase(std::remove_if(delayed_.begin(), delayed_.end(), [](auto& d) { return d->cancelled; }),
                   delayed_.end());
}

void Scheduler::Clear()
{
    for (auto& s : routines_)
        s->finished = true;
    for (auto& d : delayed_)
        d->cancelled = true;
    Compact();
}
} // namespace engine
