#pragma once

namespace engine
{
/// The drawing surface in pixels (headless: the portrait reference size).
struct Screen
{
    static inline int width = 750;
    static inline int height = 1334;
    static inline float dpi = 326.0f;
};
} // namespace engine
