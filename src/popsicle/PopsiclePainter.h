#pragma once

#include "engine/core/Color.h"

#include <memory>
#include <string>
#include <vector>

namespace engine
{
class Texture2D;
}

/// Paints a popsicle's surface from its region map: the red channel of each texel names a region
/// (red k/255: region k / 10, none below 10) and region n takes the n-th picked colour.
namespace PopsiclePainter
{
/// The region map's resource path for a mould name ("Model5") and layout, or "0_0" for fewer than two
/// colours.
std::string MapPath(const std::string& modelName, int layout, size_t colorCount);
/// A new RGB texture of the map's size, painted; white where no picked colour applies.
std::shared_ptr<engine::Texture2D> Paint(const engine::Texture2D& map,
                                         const std::vector<engine::Color>& colors);
/// A picture of the mould's outline (the decal, white inside) tinted with the painted surface: its rows run
/// from the stick end (bottom) to the tip as the surface's u does, its columns across as v does.
std::shared_ptr<engine::Texture2D> PaintDecal(const engine::Texture2D& decal,
                                              const engine::Texture2D& painted);
} // namespace PopsiclePainter
