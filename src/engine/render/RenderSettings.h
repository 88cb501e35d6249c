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
};
} // namespace engine
