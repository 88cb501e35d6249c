#pragma once

#include "engine/core/EngineSystem.h"

#include <vector>

namespace engine
{
class Engine;
class FluidColliderComponent;
class FluidEmitter;
class FluidSolver;
class FluidSolverComponent;

/// Steps the scene's fluids once a frame, after the components' updates (so colliders and emitters stand
/// where this frame's moves put them): every collider follows its object, every emitter its transform,
/// then every solver steps by the frame time and raises its collision event.
class FluidSystem : public EngineSystem
{
public:
    static FluidSystem* Install(Engine& engine);

    void PostUpdate() override;

    bool IsRegistered(const FluidSolverComponent* solver) const;
    void Register(FluidSolverComponent* solver);
    void Unregister(FluidSolverComponent* solver);
    void Register(FluidEmitter* emitter);
    void Unregister(FluidEmitter* emitter);
    void Register(FluidColliderComponent* collider);
    void Unregister(FluidColliderComponent* collider);

    /// Every fluid collider of the scene collides with every solver, so a solver joining late is given them.
    void AddCollidersTo(FluidSolver& solver) const;
    void RemoveCollidersFrom(FluidSolver& solver) const;

private:
    std::vector<FluidSolverComponent*> solvers;
    std::vector<FluidEmitter*> emitters;
    std::vector<FluidColliderComponent*> colliders;
};
} // namespace engine
