#pragma once

#include "engine/core/Vector.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// A mould's region description (ModelBase::param_): five fields separated by semicolons, the layout
/// number, the emitter point x:z of each region, the pouring time of each region, the maximum pouring time
/// and the marker name of each region.
struct RegionDescription
{
    int layout = 0;
    std::vector<engine::Vector2> positions; // (x, z) per region
    std::vector<float> times;
    float maxTime = 0;
    std::vector<std::string> markers;

    size_t RegionCount() const { return positions.size(); }

    /// Nothing, with the reason in error, unless every field is well formed and the three per-region
    /// lists have one entry per region.
    static std::optional<RegionDescription> Parse(std::string_view param, std::string* error = nullptr);
};
