#pragma once

#include <nlohmann/json.hpp>
#include <string>

class TolmCurvedLine3D;
class SpiralCream;

namespace tubeobj
{
/// What a description asks for beyond the tube's own settings.
struct Export
{
    float scale = 1.0f;
    long long waypoints = 0;
};

/// Applies a tube description to a fresh tube object (way points, spiral, transform, settings, dyes,
/// texture tiling) and builds it. Returns an empty string, or the one-line reason the description is
/// refused; a refused description leaves nothing half-built that matters (the object is thrown away).
std::string Apply(const nlohmann::json& desc, TolmCurvedLine3D& tube, Export& out);
} // namespace tubeobj
