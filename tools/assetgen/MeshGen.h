#pragma once

#include "Context.h"

namespace assetgen
{
/// One mesh description, written as OBJ at its path:
///   {"path": "Meshes/Cup", "shape": "sphere|capsule|box|roundedBox|quad|lathe|extrude", ...shape values,
///    "scale": [x, y, z], "rotation": [ex, ey, ez], "offset": [x, y, z], "color": vertex colour}
///   sphere: radius, segments, rings          capsule: radius, height, segments, capRings
///   box: size                                roundedBox: size, radius, segments
///   quad: size [w, h]                        lathe: profile [[radius, y], ...], segments, sharpAngle
///   extrude: outline (see Outline.h), depth, bevel, bevelSegments, sharpAngle
void GenerateMesh(const nlohmann::json& desc, Context& ctx);
} // namespace assetgen
