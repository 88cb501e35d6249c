#pragma once

namespace engine
{
/// What a fluid is made of. Particles of one solver share its radius (the first actor's material sets it);
/// the other values apply per actor, so several fluids can share a solver.
struct FluidMaterial
{
    /// Mass per unit volume at rest; densities reported by the solver are in the same unit.
    float restDensity = 1000.0f;
    /// Velocity smoothing between neighbours, 0 (thin) to 1 (moves as one lump).
    float viscosity = 0.0f;
    /// Scales the solver's gravity by (1 - buoyancy): 0 plain weight, 1 weightless, negative heavier.
    float buoyancy = 0.0f;
    /// Share of its velocity a particle loses each second, 0 to 1, on top of the solver's damping: a thick
    /// liquid crawls where a thin one runs.
    float damping = 0.0f;
    /// Particles rest two radii apart. Outside [kMinParticleRadius, kMaxParticleRadius] the solver's
    /// neighbour grid and kernel tables cannot be sized, so such a radius is refused.
    float particleRadius = 0.05f;
    static constexpr float kMinParticleRadius = 1e-4f;
    static constexpr float kMaxParticleRadius = 10.0f;
};
} // namespace engine
