#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <utility>

namespace engine
{
struct RoutineState;

/// A staged sequence written as a C++20 coroutine. Started with Component::StartRoutine; a routine
/// may co_await waits (WaitForSeconds, WaitForSecondsRealtime, NextFrame, WaitForEndOfFrame,
/// WaitUntil, WaitWhile), tweens, and other routines (which run to their end first).
class Routine
{
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter
    {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type
    {
        std::coroutine_handle<> continuation;
        RoutineState* state = nullptr;
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() const noexcept { return {}; }
        FinalAwaiter final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        void unhandled_exception() const noexcept { std::terminate(); }
    };

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept
    {
        if (this != &o)
        {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine()
    {
        if (handle_) handle_.destroy();
    }

    bool valid() const { return static_cast<bool>(handle_); }
    bool done() const { return !handle_ || handle_.done(); }
    Handle handle() const { return handle_; }

    /// Awaiting a routine runs it inside the awaiting one until it ends.
    struct Awaiter
    {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(Handle parent) noexcept
        {
            child.promise().continuation = parent;
            child.promise().state = parent.promise().state;
            return child;
        }
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() && noexcept { return Awaiter{handle_}; }

private:
    Handle handle_;
};

enum class WaitKind
{
    None,
    NextFrame,
    EndOfFrame,
    Seconds,
    RealSeconds,
    Condition
};

/// Base of the wait awaitables: records on the routine what it waits for.
struct RoutineWait
{
    WaitKind kind = WaitKind::None;
    float seconds = 0.0f;
    std::function<bool()> condition;

    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept;
    void await_resume() const noexcept {}
};

/// Waits on the scaled clock (stops while the time scale is 0).
struct WaitForSeconds : RoutineWait
{
    explicit WaitForSeconds(float s) : RoutineWait{WaitKind::Seconds, s, {}} {}
};
/// Waits in real time, whatever the time scale.
struct WaitForSecondsRealtime : RoutineWait
{
    explicit WaitForSecondsRealtime(float s) : RoutineWait{WaitKind::RealSeconds, s, {}} {}
};
/// Resumes on the next frame, after the updates.
struct NextFrame : RoutineWait
{
    NextFrame() : RoutineWait{WaitKind::NextFrame, 0.0f, {}} {}
};
/// Resumes at the end of this frame, after drawing.
struct WaitForEndOfFrame : RoutineWait
{
    WaitForEndOfFrame() : RoutineWait{WaitKind::EndOfFrame, 0.0f, {}} {}
};
/// Resumes on the first frame (this one included) on which the condition holds.
struct WaitUntil : RoutineWait
{
    explicit WaitUntil(std::function<bool()> c) : RoutineWait{WaitKind::Condition, 0.0f, std::move(c)} {}
};
struct WaitWhile : RoutineWait
{
    explicit WaitWhile(std::function<bool()> c)
        : RoutineWait{WaitKind::Condition, 0.0f, [c = std::move(c)] { return !c(); }}
    {
    }
};
} // namespace engine
