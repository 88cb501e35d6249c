#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine
{
/// One running routine chain (a top-level routine and the routines it awaits).
struct RoutineState
{
    unsigned long long id = 0;
    Component* owner = nullptr;
    Routine root;
    std::coroutine_handle<> resumePoint;
    WaitKind wait = WaitKind::None;
    float remaining = 0.0f;
    std::function<bool()> condition;
    int waitFrame = 0;
    bool finished = false;
};

/// Runs routines and delayed calls for the engine, in a fixed place of the frame.
class Scheduler
{
public:
    RoutineHandle Start(Component* owner, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAll(const Component* owner);
    bool IsRunning(RoutineHandle handle) const;
    size_t RunningCount() const;

    void Invoke(Component* owner, std::string name, float delay, float repeat, std::function<void()> fn);
    void CancelInvoke(const Component* owner, std::string_view name);
    void CancelAllInvokes(const Component* owner);
    bool IsInvoking(const Component* owner, std::string_view name) const;
    bool IsInvoking(const Component* owner) const;

    /// Resumes timed and next-frame waits and fires due delayed calls (after the updates).
    void RunUpdateWaits(float deltaTime, float unscaledDeltaTime, int frame);
    /// Resumes condition waits (after tweens have moved).
    void RunConditionWaits(int frame);
    /// Resumes end-of-frame waits.
    void RunEndOfFrame(int frame);
    void Clear();

    int currentFrame = 0;

private:
    struct Delayed
    {
        Component* owner;
        std::string name;
        float remaining;
        float repeat; // < 0: once
        std::function<void()> fn;
        bool cancelled = false;
    };
    void Resume(RoutineState& s);
    void Compact();

    std::vector<std::unique_ptr<RoutineState>> routines_;
    std::vector<std::unique_ptr<Delayed>> delayed_;
    unsigned long long nextId_ = 1;
    int depth_ = 0;
};
} // namespace engine
