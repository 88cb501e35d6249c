/*
 * Keeps one emitter's particles in parallel arrays of position, velocity, colour, density and an
 * on/off byte, all indexed by the same particle number. Particles are appended until the budget is
 * reached and are switched off rather than erased here, so an index keeps its meaning. Adding or
 * switching a particle updates the active count and tells the solver that the layout changed.
 * Materials pass through one check before they are stored, and the renderer gets a compacted copy
 * holding just the active particles.
 */
#include "engine/fluid/FluidActor.h"

#include "engine/core/Log.h"
#include "engine/fluid/FluidSolver.h"

#include <cmath>
#include <string>

namespace engine
{
namespace
{
// Returns a usable copy of the material, logging each bad value and treating each field on its
// own, so one mistake does not discard the rest. Radius, rest density and buoyancy fall back to
// the default. Viscosity and damping are clamped when finite, so 1.5 becomes 1, and fall back to
// the default just for NaN or infinity.
FluidMaterial Checked(const FluidMaterial& m)
{
    FluidMaterial out = m;
    const FluidMaterial defaults;
    // The range test is negated as a whole because NaN fails both comparisons; testing for "below
    // or above" would let it through.
    if (!(m.particleRadius >= FluidMaterial::kMinParticleRadius &&
          m.particleRadius <= FluidMaterial::kMaxParticleRadius))
    {
        Log::Error("FluidMaterial: particle radius " + std::to_string(m.particleRadius) + " is outside " +
                   std::to_string(FluidMaterial::kMinParticleRadius) + " to " +
                   std::to_string(FluidMaterial::kMaxParticleRadius) + "; using " +
                   std::to_string(defaults.particleRadius));
        out.particleRadius = defaults.particleRadius;
    }
    if (!(std::isfinite(m.restDensity) && m.restDensity > 0))
    {
        Log::Error("FluidMaterial: rest density must be above zero");
        out.restDensity = defaults.restDensity;
    }
    if (!std::isfinite(m.viscosity) || m.viscosity < 0 || m.viscosity > 1)
    {
        Log::Error("FluidMaterial: viscosity must lie in [0, 1]");
        out.viscosity = std::isfinite(m.viscosity) ? Maths::Clamp01(m.viscosity) : defaults.viscosity;
    }
    if (!std::isfinite(m.damping) || m.damping < 0 || m.damping > 1)
    {
        Log::Error("FluidMaterial: damping must lie in [0, 1]");
        out.damping = std::isfinite(m.damping) ? Maths::Clamp01(m.damping) : defaults.damping;
    }
    if (!std::isfinite(m.buoyancy))
    {
        Log::Error("FluidMaterial: buoyancy must be a finite number");
        out.buoyancy = defaults.buoyancy;
    }
    return out;
}
} // namespace

// The constructor is private and FluidSolver is a friend, so actors come from the solver. The
// budget starts at 0, and AddParticle refuses until SetBudget raises it.
FluidActor::FluidActor(FluidSolver& owner, const FluidMaterial& m) : solver(&owner), material(Checked(m)) {}

void FluidActor::SetMaterial(const FluidMaterial& m)
{
    material = Checked(m);
}

// Changes the limit without touching existing particles. With 100 particles and a new budget of
// 40, all 100 stay and AddParticle returns -1. A negative count is logged and taken as 0.
void FluidActor::SetBudget(int count)
{
    if (count < 0)
    {
        Log::Error("FluidActor: a particle budget cannot be negative (" + std::to_string(count) + ")");
        count = 0;
    }
    budget = count;
    // Reserve up front so that emitting never allocates mid-pour; huge budgets grow as they fill.
    size_t reserve = static_cast<size_t>(std::min(count, 1 << 16));
    // The reservation stops at 65536 entries per array. reserve never shrinks a vector, so
    // lowering the budget keeps the memory.
    positions.reserve(reserve);
    velocities.reserve(reserve);
    colors.reserve(reserve);
    densities.reserve(reserve);
    active.reserve(reserve);
}

// Guards the per-particle accessors: a bad index is logged with the name of the calling operation,
// and the caller then returns a neutral value or does nothing.
bool FluidActor::CheckIndex(int index, const char* operation) const
{
    if (index >= 0 && index < ParticleCount()) return true;
    Log::Error(std::string("FluidActor::") + operation + ": no particle " + std::to_string(index) +
               " (count " + std::to_string(ParticleCount()) + ")");
    return false;
}

// Unlike the other accessors this logs nothing for a bad index, so it can be used to probe whether
// a particle exists.
bool FluidActor::IsParticleActive(int index) const
{
    return index >= 0 && index < ParticleCount() && active[static_cast<size_t>(index)] != 0;
}

void FluidActor::SetParticleActive(int index, bool isActive)
{
    if (!CheckIndex(index, "SetParticleActive")) return;
    uint8_t& flag = active[static_cast<size_t>(index)];
    // Setting the state a particle already has must stop here, or activeCount would drift from the
    // flags and the solver would be told of a change that did not happen.
    if ((flag != 0) == isActive) return;
    flag = isActive ? 1 : 0;
    activeCount += isActive ? 1 : -1;
    solver->OnLayoutChanged();
    if (isActive) velocities[static_cast<size_t>(index)] = Vector3::zero();
}

int FluidActor::AddParticle(Vector3 position, Vector3 velocity, Color particleColor)
{
    // Switched-off particles still count here, since ParticleCount is the array size. With a
    // budget of 3 and 2 particles the call returns index 2, and the next one returns -1.
    if (isDestroyed || ParticleCount() >= budget) return -1;
    // All five arrays must grow together, because one index addresses the same particle in each.
    positions.push_back(position);
    velocities.push_back(velocity);
    colors.push_back(particleColor);
    densities.push_back(0.0f);
    active.push_back(1);
    ++activeCount;
    solver->OnLayoutChanged();
    return ParticleCount() - 1;
}

Vector3 FluidActor::ParticlePosition(int index) const
{
    return CheckIndex(index, "ParticlePosition") ? positions[static_cast<size_t>(index)] : Vector3::zero();
}

Vector3 FluidActor::ParticleVelocity(int index) const
{
    return CheckIndex(index, "ParticleVelocity") ? velocities[static_cast<size_t>(index)] : Vector3::zero();
}

Color FluidActor::ParticleColor(int index) const
{
    return CheckIndex(index, "ParticleColor") ? colors[static_cast<size_t>(index)] : Color::clear();
}

void FluidActor::SetParticleColor(int index, Color c)
{
    if (CheckIndex(index, "SetParticleColor")) colors[static_cast<size_t>(index)] = c;
}

float FluidActor::ParticleDensity(int index) const
{
    return CheckIndex(index, "ParticleDensity") ? densities[static_cast<size_t>(index)] : 0.0f;
}

void FluidActor::GetDrawData(FluidDrawData& out) const
{
    out.positions.clear();
    out.colors.clear();
    // The solver's radius wins when it has one above zero, otherwise the material's is used. It is
    // set before the destroyed check, so a destroyed actor yields empty lists but still a radius.
    out.radius =
        (solver->ParticleRadius() > 0 ? solver->ParticleRadius() : material.particleRadius) * radiusScale;
    if (isDestroyed) return;
    out.positions.reserve(static_cast<size_t>(activeCount));
    out.colors.reserve(static_cast<size_t>(activeCount));
    // Skipping inactive particles compacts the output, so an index in the draw data is not a
    // particle index.
    for (size_t i = 0; i < positions.size(); ++i)
        if (active[i])
        {
            out.positions.push_back(positions[i]);
            out.colors.push_back(colors[i]);
        }
}
} // namespace engine
