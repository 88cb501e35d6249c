#pragma once

#include "Context.h"
#include "engine/core/Vector.h"

#include <vector>

namespace assetgen
{
/// Closed 2D outlines for extrusions and texture shapes. Written either as a list of [x, y] points or
/// as one generated shape:
///   {"circle": {"radius": r, "segments": n}}            {"ellipse": {"size": [w, h], "segments": n}}
///   {"roundedRect": {"size": [w, h], "radius": r, "segments": n}}
///   {"star": {"points": 5, "outer": 1, "inner": 0.45, "rotation": deg}}
///   {"heart": {"size": s, "segments": n}}               {"polygon": {"sides": 6, "radius": r}}
/// Optional "offset": [x, y] and "scale": [sx, sy] apply to the points.
bool ReadOutline(const nlohmann::json& v, Context& ctx, const std::string& entry,
                 std::vector<engine::Vector2>& out);
} // namespace assetgen
