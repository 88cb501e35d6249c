#pragma once

#include "engine/core/Color.h"

#include <array>
#include <cstdint>
#include <memory>

namespace engine
{
class Texture2D;
}

/// Paints the cut face of a taiyaki from its cross-section map: the map's red channel marks the crust
/// (10-19), the filling (20-29) and the filling's shadow (30-39); every other value is white.
class CutFacePainter
{
public:
    using Palette = std::array<engine::Color, 3>; // crust section, filling section, filling shadow

    /// The palette entry of a map value (red 0-255), or -1 for white.
    static int Region(int red);
    /// A new RGB texture (8 bits a channel, no mipmaps) of the map's size, painted with the palette.
    static std::shared_ptr<engine::Texture2D> Paint(const engine::Texture2D& regionMap,
                                                    const Palette& palette);
};
