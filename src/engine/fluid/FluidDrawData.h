#pragma once

#include "engine/core/Color.h"
#include "engine/core/Vector.h"

#include <vector>

namespace engine
{
/// What the particle renderer draws for one actor: its live particles as spheres of one radius.
struct FluidDrawData
{
    std::vector<Vector3> positions;
    std::vector<Color> colors;
    /// Drawn radius: the particle radius times the actor's radius scale.
    float radius = 0;
};
} // namespace engine
