#pragma once

#include "engine/core/Color.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector.h"
#include "engine/fluid/FluidDrawData.h"
#include "engine/fluid/FluidMaterial.h"

#include <cstdint>
#include <vector>

namespace engine
{
class FluidSolver;

/// The particles of one emitter inside a solver. The emitter is a disk facing along its forward (+Z) axis
/// that, while its speed is above zero, lets out layers of particles at that speed until it has emitted its
/// budget. Created and destroyed through the solver.
class FluidActor
{
public:
    // The emitter, placed by its owner before each step.
    Vector3 emitterPosition;
    Quaternion emitterRotation;
    /// Disk radius; below a particle radius it lets out a single file.
    float emitterRadius = 0.1f;
    /// Along the emitter's forward axis; 0 stops the emission.
    float speed = 0.0f;
    /// Colour given to each particle as it is emitted.
    Color color = Color::white();
    /// Drawn particle radius relative to the simulated one.
    float radiusScale = 1.0f;

    FluidActor(const FluidActor&) = delete;
    FluidActor& operator=(const FluidActor&) = delete;

    const FluidMaterial& Material() const { return material; }
    /// Invalid values are logged and replaced by the defaults of FluidMaterial.
    void SetMaterial(const FluidMaterial& m);

    /// How many particles it may ever emit; lowering it below the count emitted only stops further emission.
    int Budget() const { return budget; }
    void SetBudget(int count);

    /// Particles emitted so far (switched-off ones included): the valid particle indices.
    int ParticleCount() const { return static_cast<int>(positions.size()); }
    int ActiveParticleCount() const { return activeCount; }
    bool IsParticleActive(int index) const;
    /// A switched-off particle is neither simulated, collided nor drawn; switching it on resumes it at rest
    /// where it was.
    void SetParticleActive(int index, bool isActive);

    /// Places a particle directly (counts against the budget). Returns its index, or -1 when the budget is
    /// spent.
    int AddParticle(Vector3 position, Vector3 velocity, Color particleColor);

    Vector3 ParticlePosition(int index) const;
    Vector3 ParticleVelocity(int index) const;
    Color ParticleColor(int index) const;
    void SetParticleColor(int index, Color c);
    /// Density around the particle at the end of the last step, in the material's unit.
    float ParticleDensity(int index) const;

    const std::vector<Vector3>& Positions() const { return positions; }
    const std::vector<Color>& Colors() const { return colors; }

    /// Fills the renderer's data with the live particles.
    void GetDrawData(FluidDrawData& out) const;

    FluidSolver& Solver() const { return *solver; }
    /// Set by FluidSolver::DestroyActor; the solver frees it at its next step.
    bool IsDestroyed() const { return isDestroyed; }

private:
    friend class FluidSolver;
    FluidActor(FluidSolver& owner, const FluidMaterial& m);
    bool CheckIndex(int index, const char* operation) const;

    FluidSolver* solver;
    FluidMaterial material;
    int budget = 0;
    int activeCount = 0;
    bool isDestroyed = false;
    float emitDistance = 0; // travel of the emitted fluid since the last layer
    uint32_t layerCount = 0;
    std::vector<Vector3> positions;
    std::vector<Vector3> velocities;
    std::vector<Color> colors;
    std::vector<float> densities;
    std::vector<uint8_t> active;
};
} // namespace engine
