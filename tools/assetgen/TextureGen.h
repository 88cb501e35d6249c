#pragma once

#include "Context.h"

namespace assetgen
{
/// One picture, painted layer over layer and written as PNG at its path. Positions and sizes are
/// fractions of the picture (x of the width, y of the height, radii and widths of the smaller side),
/// with y up:
///   {"path": "UISprites/button", "size": [w, h], "antialias": true, "layers": [...],
///    "normalMap": {"strength": 2}   (turns the painted brightness into a normal map),
///    "opaque": true                  (alpha 1 everywhere),
///    "sprite": {"border": [l, b, r, t]}  (pixels kept unstretched by sliced images)}
/// Layers: {"fill": c}, {"gradient": {"from": c, "to": c, "angle": deg}},
///   {"radialGradient": {"center": [x, y], "radius": r, "inner": c, "outer": c}},
///   {"rect": {"center", "size", "radius", "color", "outline": {"width", "color"}}},
///   {"circle": {"center", "radius", "color", "outline"}}, {"ring": {"center", "radius", "width", "color"}},
///   {"shape": {"outline": <outline>, "center", "scale", "color", "outline": {...}}},
///   {"stripes": {"colors": [c, ...], "width", "angle"}}, {"checker": {"cells": n, "colors": [c, c]}},
///   {"noise": {"amount", "cells", "seed"}}, {"dots": {"count", "radius", "colors": [...], "seed"}}.
void GenerateTexture(const nlohmann::json& desc, Context& ctx);
} // namespace assetgen
