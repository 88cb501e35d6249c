#pragma once

#include "engine/core/Vector.h"

namespace engine
{
/// Where the logical screen (Screen::width x Screen::height) sits inside a drawable of another size:
/// scaled to fit and centred, with bars on the other two sides.
struct Letterbox
{
    int x = 0, y = 0, width = 0, height = 0;
    static Letterbox Fit(int drawableWidth, int drawableHeight, int logicalWidth, int logicalHeight);
    /// A drawable pixel (origin top-left, as windows count) to a logical pixel (origin bottom-left).
    Vector2 ToLogical(float px, float py, int drawableHeight, int logicalWidth, int logicalHeight) const;
};
} // namespace engine
