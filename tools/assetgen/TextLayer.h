#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace assetgen
{
/// Coverage (0..1, rows bottom to top) of a line of text on a w x h picture, for the "text" layer:
/// {"text": "GOOD!", "font": "/usr/share/fonts/.../DejaVuSans-Bold.ttf", "size": 0.6 (of the height),
///  "center": [0.5, 0.5]}. The line shrinks to fit 94 % of the width. False, with the reason, when the
/// font cannot be read.
bool TextCoverage(const nlohmann::json& o, int w, int h, std::vector<float>& coverage, std::string& error);
/// The coverage grown by radius pixels (for an outline drawn under the text).
std::vector<float> Dilate(const std::vector<float>& coverage, int w, int h, float radius);
} // namespace assetgen
