#pragma once

namespace sweetshop
{
/// The window's frame counter (--fps): frames a second and the last frame's draw calls, triangles, state
/// changes and, when counted, shaded pixels, in the top-left corner over every canvas. It lives in the
/// persistent scene and takes no taps.
struct FpsOverlay
{
    static void Install();
};
} // namespace sweetshop
