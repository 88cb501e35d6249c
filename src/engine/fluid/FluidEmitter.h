#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/fluid/FluidMaterial.h"

#include <memory>

namespace engine
{
class FluidActor;
class FluidSolver;
class FluidSolverComponent;

/// A disk on its object's forward (+Z) axis that lets out fluid: its particles are one actor in a solver,
/// the one referenced, else the nearest above it in the hierarchy, else one of its own. The actor lives
/// while the emitter is enabled; its particles are drawn by a ParticleRenderer on the same object.
class FluidEmitter : public Component
{
public:
    FluidSolverComponent* solverComponent = nullptr;
    float speed = 0.0f;
    /// Disk radius.
    float emitterRadius = 0.1f;
    /// How many particles it may ever emit.
    int budget = 100;
    Color color = Color::white();
    /// Drawn particle size relative to the simulated one.
    float radiusScale = 1.0f;
    FluidMaterial material;

    ~FluidEmitter() override;

    /// Made at the first fluid step after the emitter is enabled; nullptr before and while disabled.
    FluidActor* actor() const { return actor_; }
    /// The solver it emits into (nullptr while it has no actor).
    FluidSolver* solver() const { return solver_; }
    int ParticleCount() const;
    void SetParticleActive(int index, bool isActive);
    /// Applies a new material to the particles of the actor.
    void SetMaterial(const FluidMaterial& m);

    void Deserialize(ComponentReader& reader) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class FluidSystem;
    void Follow();
    void MakeActor();
    void Release();
    FluidActor* actor_ = nullptr;
    FluidSolver* solver_ = nullptr;
    std::unique_ptr<FluidSolver> ownSolver;
};
} // namespace engine
