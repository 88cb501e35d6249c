#include "engine/fluid/FluidSolverComponent.h"

#include "engine/core/ComponentReader.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/fluid/FluidSystem.h"

REGISTER_COMPONENT(engine::FluidSolverComponent)

namespace engine
{
FluidSolverComponent::FluidSolverComponent()
{
    // Known to the fluid system from the start, so emitters can tell a live solver from a gone one.
    ApplySettings();
    if (FluidSystem* s = Engine::System<FluidSystem>()) s->Register(this);
}

FluidSolverComponent::~FluidSolverComponent()
{
    OnDestroy();
}

void FluidSolverComponent::Deserialize(ComponentReader& r)
{
    r.Read("gravity", gravity);
    r.Read("damping", damping);
    r.Read("subSteps", subSteps, 1, 64);
    r.Read("iterations", iterations, 1, 64);
    r.Read("threads", threads, 1, 64);
}

void FluidSolverComponent::ApplySettings()
{
    solver_.gravity = gravity;
    if (solver_.Damping() != damping) solver_.SetDamping(damping);
    if (solver_.SubSteps() != subSteps) solver_.SetSubSteps(subSteps);
    if (solver_.Iterations() != iterations) solver_.SetIterations(iterations);
    if (solver_.ThreadCount() != threads) solver_.SetThreadCount(threads);
    // Bad values were logged once and replaced; keep the fields showing what runs.
    damping = solver_.Damping();
    subSteps = solver_.SubSteps();
    iterations = solver_.Iterations();
    threads = solver_.ThreadCount();
}

void FluidSolverComponent::OnDestroy()
{
    if (FluidSystem* s = Engine::System<FluidSystem>()) s->Unregister(this);
}

void FluidSolverComponent::OnEnable()
{
    solver_.isEnabled = true;
}

void FluidSolverComponent::OnDisable()
{
    solver_.isEnabled = false;
}
} // namespace engine
