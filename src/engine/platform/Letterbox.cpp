/*
 * Fits the logical screen into a drawable and maps points back through that rectangle.
 */
#include "engine/platform/Letterbox.h"

#include <algorithm>
#include <cmath>

namespace engine
{
Letterbox Letterbox::Fit(int dw, int dh, int lw, int lh)
{
    Letterbox b;
    if (dw <= 0 || dh <= 0 || lw <= 0 || lh <= 0) return b;
    // The smaller ratio keeps both sides inside: 100 x 100 in 1000 x 500 gives scale 5, a 500 x
    // 500 box and x = 250.
    double s = std::min(static_cast<double>(dw) / lw, static_cast<double>(dh) / lh);
    b.width = std::max(1, static_cast<int>(std::lround(lw * s)));
    b.height = std::max(1, static_cast<int>(std::lround(lh * s)));
    b.x = (dw - b.width) / 2;
    b.y = (dh - b.height) / 2;
    return b;
}

Vector2 Letterbox::ToLogical(float px, float py, int drawableHeight, int lw, int lh) const
{
    // An empty fit would divide by zero.
    if (width <= 0 || height <= 0) return {};
    float fromBottom = static_cast<float>(drawableHeight) - py;
    return {(px - static_cast<float>(x)) / static_cast<float>(width) * static_cast<float>(lw),
            (fromBottom - static_cast<float>(y)) / static_cast<float>(height) * static_cast<float>(lh)};
}
} // namespace engine
