#pragma once

#include "engine/fluid/FluidSolver.h"

#include <cmath>
#include <memory>
#include <vector>

// Small scenes shared by the fluid tests.
namespace fluidtest
{
using namespace engine;

constexpr float frame = 1.0f / 30.0f; // the game's frame rate
constexpr float radius = 0.025f;
constexpr float spacing = 2 * radius;

inline FluidMaterial Water(float viscosity = 0.1f)
{
    FluidMaterial m;
    m.particleRadius = radius;
    m.viscosity = viscosity;
    return m;
}

/// nx x ny x nz particles one spacing apart, the first at corner.
inline void FillBlock(FluidActor& actor, Vector3 corner, int nx, int ny, int nz)
{
    for (int k = 0; k < nz; ++k)
        for (int j = 0; j < ny; ++j)
            for (int i = 0; i < nx; ++i)
                actor.AddParticle(corner + Vector3{i * spacing, j * spacing, k * spacing}, {},
                                  Color::white());
}

inline std::vector<Vector2> Rectangle(float halfX, float halfZ)
{
    return {{-halfX, -halfZ}, {halfX, -halfZ}, {halfX, halfZ}, {-halfX, halfZ}};
}

inline std::vector<Vector2> Circle(float r, int points = 32)
{
    std::vector<Vector2> out;
    for (int k = 0; k < points; ++k)
    {
        float a = 2 * Maths::PI * k / points;
        out.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return out;
}

inline void StepFrames(FluidSolver& solver, int frames)
{
    for (int f = 0; f < frames; ++f)
        solver.Step(frame);
}

/// Root mean square speed of the live particles of all actors.
inline float RmsSpeed(const FluidSolver& solver)
{
    double sum = 0;
    int n = 0;
    for (const auto& a : solver.Actors())
        for (int i = 0; i < a->ParticleCount(); ++i)
            if (a->IsParticleActive(i))
            {
                sum += a->ParticleVelocity(i).SqrMagnitude();
                ++n;
            }
    return n ? static_cast<float>(std::sqrt(sum / n)) : 0.0f;
}
} // namespace fluidtest
