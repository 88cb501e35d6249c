/*
 * Keeps plain pointer lists of the scene's fluid solvers, emitters and colliders, and drives them
 * once a frame. Registration keeps colliders and solvers paired whichever comes first: a new
 * solver is given the colliders already listed, and a new collider goes to the solvers already
 * listed, including those that emitters own. The lists own nothing, so objects must unregister
 * before they die.
 */
#include "engine/fluid/FluidSystem.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/fluid/FluidColliderComponent.h"
#include "engine/fluid/FluidEmitter.h"
#include "engine/fluid/FluidSolverComponent.h"
#include "engine/platform/EngineSetup.h"

#include <algorithm>

namespace engine
{
namespace
{
[[maybe_unused]] const bool installed =
    EngineSetup::Register(30, [](Engine& e, bool) { FluidSystem::Install(e); });

// Compares addresses without dereferencing, so it can be asked about an object that is already
// destroyed.
template <class T> bool Contains(const std::vector<T*>& list, const T* item)
{
    return std::find(list.begin(), list.end(), item) != list.end();
}
} // namespace

FluidSystem* FluidSystem::Install(Engine& engine)
{
    return engine.AddSystem(std::make_unique<FluidSystem>());
}

void FluidSystem::PostUpdate()
{
    for (FluidColliderComponent* c : colliders)
        c->Follow();
    for (FluidEmitter* e : emitters)
        e->Follow();
    const float dt = Time::deltaTime;
    // Written as a negation so that a NaN dt returns here as well as zero and negative ones.
    if (!(dt > 0)) return; // a stopped clock stops the fluid too
    // Collision handlers may destroy objects: step from copies and skip what is gone.
    const std::vector<FluidSolverComponent*> steppedSolvers = solvers;
    for (FluidSolverComponent* s : steppedSolvers)
    {
        // The list check must come first: s may dangle if an earlier solver's handler destroyed
        // it.
        if (!Contains(solvers, s) || !s->isActiveAndEnabled()) continue;
        s->ApplySettings();
        s->solver_.Step(dt);
    }
    const std::vector<FluidEmitter*> steppedEmitters = emitters;
    // Emitters without a solver of their own are skipped, as a shared one was stepped in the loop
    // above.
    for (FluidEmitter* e : steppedEmitters)
        if (Contains(emitters, e) && e->ownSolver) e->ownSolver->Step(dt);
}

bool FluidSystem::IsRegistered(const FluidSolverComponent* s) const
{
    return Contains(solvers, s);
}

void FluidSystem::Register(FluidSolverComponent* s)
{
    // A repeated call must stop here, or the solver would be handed every collider again.
    if (Contains(solvers, s)) return;
    solvers.push_back(s);
    AddCollidersTo(s->solver_);
}

void FluidSystem::Unregister(FluidSolverComponent* s)
{
    std::erase(solvers, s);
    // Its actors go with it: emitters in it let go of theirs without touching the solver again.
    for (FluidEmitter* e : emitters)
        if (e->solver_ == &s->solver_) e->actor_ = nullptr, e->solver_ = nullptr;
}

void FluidSystem::Register(FluidEmitter* e)
{
    if (Contains(emitters, e)) return;
    emitters.push_back(e);
    if (e->ownSolver) AddCollidersTo(*e->ownSolver);
}

void FluidSystem::Unregister(FluidEmitter* e)
{
    std::erase(emitters, e);
}

void FluidSystem::Register(FluidColliderComponent* c)
{
    if (Contains(colliders, c)) return;
    colliders.push_back(c);
    // Placed before any solver receives it, so none starts with an outdated pose.
    c->Follow();
    for (FluidSolverComponent* s : solvers)
        s->solver_.AddCollider(&c->collider_);
    for (FluidEmitter* e : emitters)
        if (e->ownSolver) e->ownSolver->AddCollider(&c->collider_);
}

void FluidSystem::Unregister(FluidColliderComponent* c)
{
    std::erase(colliders, c);
    // Solvers hold the raw address of collider_, so it has to leave them before c is destroyed.
    for (FluidSolverComponent* s : solvers)
        s->solver_.RemoveCollider(&c->collider_);
    for (FluidEmitter* e : emitters)
        if (e->ownSolver) e->ownSolver->RemoveCollider(&c->collider_);
}

void FluidSystem::AddCollidersTo(FluidSolver& solver) const
{
    for (FluidColliderComponent* c : colliders)
        solver.AddCollider(&c->collider_);
}

void FluidSystem::RemoveCollidersFrom(FluidSolver& solver) const
{
    for (FluidColliderComponent* c : colliders)
        solver.RemoveCollider(&c->collider_);
}
} // namespace engine
