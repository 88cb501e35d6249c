/*
 * Handles the enabled state of a component and forwards its timed work to the engine's scheduler.
 * SetEnabled delivers Awake, OnEnable and OnDisable itself, but only when the object is active and
 * no load is running. Routines and invokes are registered with this component as their owner,
 * which is how the scheduler finds them again; without an engine those calls do nothing.
 */
#include "engine/core/Component.h"

#include "engine/core/ComponentReader.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine
{
Component::~Component() = default;

Transform* Component::transform() const
{
    return gameObject_ ? gameObject_->transform() : nullptr;
}

const std::string& Component::name() const
{
    // The function returns a reference, so the fallback must be a static that outlives the call.
    static const std::string empty;
    return gameObject_ ? gameObject_->name : empty;
}

void Component::Deserialize(ComponentReader&) {}

bool Component::isActiveAndEnabled() const
{
    return enabled_ && !destroyed_ && gameObject_ && gameObject_->activeInHierarchy();
}

void Component::SetEnabled(bool value)
{
    if (enabled_ == value) return;
    enabled_ = value;
    // The new value is already stored at this point; only the hooks are held back while the object
    // is inactive or the engine is loading.
    if (!gameObject_ || destroyed_ || !gameObject_->activeInHierarchy()) return;
    if (Engine::instance && Engine::instance->isLoading()) return;
    if (value && !enabledCalled_)
    {
        if (!awoken_)
        {
            // Set before the call, so that enabling again from inside Awake cannot run Awake
            // twice.
            awoken_ = true;
            Awake();
        }
        // Set before OnEnable, so a component that disables itself in there still gets the
        // matching OnDisable.
        enabledCalled_ = true;
        OnEnable();
    }
    else if (!value && enabledCalled_)
    {
        enabledCalled_ = false;
        OnDisable();
    }
}

RoutineHandle Component::StartRoutine(Routine routine)
{
    if (!Engine::instance) return {};
    return Engine::instance->scheduler.Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle)
{
    if (Engine::instance && handle) Engine::instance->scheduler.Stop(handle);
}

void Component::StopAllRoutines()
{
    if (Engine::instance) Engine::instance->scheduler.StopAll(this);
}

void Component::Invoke(std::string_view operation, float delay, std::function<void()> fn)
{
    // The repeat rate of -1 marks a call that happens once. InvokeRepeating raises negative rates
    // to 0 so they are not mistaken for this.
    if (Engine::instance)
        Engine::instance->scheduler.Invoke(this, std::string(operation), delay, -1.0f, std::move(fn));
}

void Component::InvokeRepeating(std::string_view operation, float delay, float repeatRate,
                                std::function<void()> fn)
{
    if (Engine::instance)
        Engine::instance->scheduler.Invoke(this, std::string(operation), delay,
                                           repeatRate < 0 ? 0 : repeatRate, std::move(fn));
}

void Component::CancelInvoke(std::string_view operation)
{
    if (Engine::instance) Engine::instance->scheduler.CancelInvoke(this, operation);
}

void Component::CancelInvoke()
{
    if (Engine::instance) Engine::instance->scheduler.CancelAllInvokes(this);
}

bool Component::IsInvoking(std::string_view operation) const
{
    return Engine::instance && Engine::instance->scheduler.IsInvoking(this, operation);
}

bool Component::IsInvoking() const
{
    return Engine::instance && Engine::instance->scheduler.IsInvoking(this);
}
} // namespace engine
