#pragma once

#include "engine/core/Color.h"

namespace engine
{
/// Scene-wide drawing settings.
struct RenderSettings
{
    /// Light that reaches every surface, added to the sun's.
    static inline Color ambientLight{0.42f, 0.42f, 0.46f, 1.0f};
    /// How far shadows reach; accepted and kept (this renderer draws no cast shadows).
    static inline float shadowDistance = 50.0f;
    /// Particle liquids drawn as one smooth surface where the GPU can; false draws each particle as a
    /// sphere (as every GPU without float targets does).
    static inline bool fluidSurface = true;
};
} // namespace engine
