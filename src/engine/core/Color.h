/*
 * Holds a colour as four floats with value semantics, usable in constant expressions for most
 * operations. Arithmetic leaves channels unbounded, so values above 1 or below 0 survive until a
 * conversion to bytes clamps them. FromBytes and the 8-bit getters are inverse steps around a
 * factor of 255.
 */
#pragma once

#include "engine/core/Maths.h"

#include <cmath>
#include <cstdint>

namespace engine
{
struct Color
{
    float r = 0, g = 0, b = 0, a = 1;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    // Differs from a default-constructed Color, which is black but opaque.
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }
    // G8 gives 235 and B8 gives 4 for these fractions.
    static constexpr Color yellow() { return {1, 0.92156863f, 0.015686275f, 1}; }

    /// From 8-bit channels.
    static constexpr Color FromBytes(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255)
    {
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
    /// Parses "#RRGGBB" or "#RRGGBBAA" (the leading '#' optional). Returns false on a malformed text.
    static bool TryParseHtml(const char* text, Color& out);

    static Color Lerp(Color x, Color y, float t)
    {
        // A t of 1.5 therefore ends exactly at the t = 1 result, where LerpUnclamped would
        // overshoot.
        t = Maths::Clamp01(t);
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
    static constexpr Color LerpUnclamped(Color x, Color y, float t)
    {
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    // Alpha is scaled too: white() * 2 has an alpha of 2.
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr Color operator-(Color o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    constexpr bool operator==(const Color&) const = default;
    // Clamping comes first because 1.2 would give 306, which wraps to 50 in a byte. Rounding turns
    // 0.5 (127.5) into 128.
    uint8_t R8() const { return static_cast<uint8_t>(std::lround(Maths::Clamp01(r) * 255.0f)); }
    uint8_t G8() const { return static_cast<uint8_t>(std::lround(Maths::Clamp01(g) * 255.0f)); }
    uint8_t B8() const { return static_cast<uint8_t>(std::lround(Maths::Clamp01(b) * 255.0f)); }
    uint8_t A8() const { return static_cast<uint8_t>(std::lround(Maths::Clamp01(a) * 255.0f)); }
};
} // namespace engine
