#pragma once

#include "engine/core/Vector.h"

namespace engine
{
class FluidActor;
class FluidCollider;

/// One particle near or touching one collider at the end of a solver step.
struct FluidContact
{
    FluidActor* actor = nullptr;
    /// Index of the particle within its actor.
    int particle = 0;
    /// Gap between the particle's surface and the collider's surface: 0 when resting on it, negative inside.
    float distance = 0;
    /// Direction from the collider toward the particle, in world space.
    Vector3 normal;
    const FluidCollider* collider = nullptr;
};
} // namespace engine
