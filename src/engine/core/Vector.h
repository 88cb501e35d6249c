/*
 * Provides small value types for float vectors of two to four components and for integer pairs.
 * Components start at zero, and arithmetic returns new values, with the compound operators built
 * on the plain ones. The geometry helpers combine those operators with lengths and dot products.
 * Normalized, Project and Angle give a fixed result for near-zero input, so their callers need no
 * check of their own.
 */
#pragma once

#include "engine/core/Maths.h"

#include <cmath>

namespace engine
{
struct Vector2
{
    float x = 0, y = 0;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    static constexpr Vector2 zero() { return {0, 0}; }
    static constexpr Vector2 one() { return {1, 1}; }

    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    // Divides without a check, so a zero divisor gives infinities or NaN.
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    Vector2& operator+=(Vector2 o) { return *this = *this + o; }
    Vector2& operator-=(Vector2 o) { return *this = *this - o; }
    Vector2& operator*=(float s) { return *this = *this * s; }
    // Compares components exactly. Values that went through different arithmetic may differ by
    // rounding, so compare their distance with a tolerance instead.
    constexpr bool operator==(const Vector2&) const = default;

    float Magnitude() const { return std::sqrt(x * x + y * y); }
    // Saves the square root when only comparing lengths, but the limit must be squared too: 25 for
    // a length of 5.
    constexpr float SqrMagnitude() const { return x * x + y * y; }
    // Vectors no longer than 1e-5 become zero, so the result does not always have length 1.
    Vector2 Normalized() const
    {
        float m = Magnitude();
        return m > 1e-5f ? *this / m : zero();
    }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).Magnitude(); }
    static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    // Clamping t keeps the result between a and b. From 2 to 10, t = 0.25 gives 4 and t = 1.5
    // gives 10, while LerpUnclamped gives 14 for the latter.
    static Vector2 Lerp(Vector2 a, Vector2 b, float t)
    {
        t = Maths::Clamp01(t);
        return a + (b - a) * t;
    }
    static constexpr Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
};
inline constexpr Vector2 operator*(float s, Vector2 v)
{
    return v * s;
}

struct Vector3
{
    float x = 0, y = 0, z = 0;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    // Implicit, so a Vector2 can be passed where a Vector3 is expected, with z = 0. The way back
    // is explicit because it drops z.
    constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}
    constexpr explicit operator Vector2() const { return {x, y}; }

    static constexpr Vector3 zero() { return {0, 0, 0}; }
    static constexpr Vector3 one() { return {1, 1, 1}; }
    static constexpr Vector3 up() { return {0, 1, 0}; }
    static constexpr Vector3 down() { return {0, -1, 0}; }
    static constexpr Vector3 right() { return {1, 0, 0}; }
    static constexpr Vector3 left() { return {-1, 0, 0}; }
    static constexpr Vector3 forward() { return {0, 0, 1}; }
    static constexpr Vector3 back() { return {0, 0, -1}; }

    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(Vector3 o) { return *this = *this + o; }
    Vector3& operator-=(Vector3 o) { return *this = *this - o; }
    Vector3& operator*=(float s) { return *this = *this * s; }
    Vector3& operator/=(float s) { return *this = *this / s; }
    constexpr bool operator==(const Vector3&) const = default;
    // There is no range check: any index other than 0 or 1 selects z.
    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

    float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
    Vector3 Normalized() const
    {
        float m = Magnitude();
        return m > 1e-5f ? *this / m : zero();
    }
    static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // The order of the arguments sets the sign: Cross(right, up) is forward, (0, 0, 1), and
    // swapping them gives back.
    static constexpr Vector3 Cross(Vector3 a, Vector3 b)
    {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    // Multiplies component by component, as lossyScale in Transform needs to combine scales.
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }
    static Vector3 Lerp(Vector3 a, Vector3 b, float t)
    {
        t = Maths::Clamp01(t);
        return a + (b - a) * t;
    }
    static constexpr Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
    static Vector3 MoveTowards(Vector3 cur, Vector3 target, float maxDelta)
    {
        Vector3 d = target - cur;
        float m = d.Magnitude();
        // Returns the target itself when it is within reach, so the movement cannot overshoot and
        // an exact comparison with the target succeeds. From 0 to 10 along x, a step of 3 gives 3
        // and a step of 12 gives 10. The zero test prevents a division by zero when maxDelta is
        // negative.
        if (m <= maxDelta || m == 0.0f) return target;
        return cur + d / m * maxDelta;
    }
    // Only shortens: (3, 4, 0) has length 5, so a limit of 2.5 gives (1.5, 2, 0). Shorter vectors
    // come back unchanged.
    static Vector3 ClampMagnitude(Vector3 v, float maxLength)
    {
        float m = v.Magnitude();
        return m > maxLength ? v / m * maxLength : v;
    }
    // n need not have unit length, because its squared length is divided out: (3, 4, 0) onto (2,
    // 0, 0) is (2, 0, 0) * (6 / 4) = (3, 0, 0).
    static Vector3 Project(Vector3 v, Vector3 n)
    {
        float d = Dot(n, n);
        return d < 1e-12f ? zero() : n * (Dot(v, n) / d);
    }
    // Removes the part along n, which leaves (0, 4, 0) in the example above. A near-zero n leaves
    // v unchanged.
    static Vector3 ProjectOnPlane(Vector3 v, Vector3 n) { return v - Project(v, n); }
    /// Unsigned angle in degrees.
    static float Angle(Vector3 a, Vector3 b)
    {
        float d = std::sqrt(a.SqrMagnitude() * b.SqrMagnitude());
        if (d < 1e-15f) return 0.0f;
        // Rounding can push the cosine slightly past 1, where acos would return NaN, hence the
        // clamp. The result lies between 0 and 180.
        return std::acos(Maths::Clamp(Dot(a, b) / d, -1.0f, 1.0f)) * Maths::Rad2Deg;
    }
    // Works per component, so the result may equal neither input: (1, 5, 0) and (2, 3, 0) give (1,
    // 3, 0). If one component is NaN, fmin takes the other.
    static Vector3 Min(Vector3 a, Vector3 b)
    {
        return {std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fmin(a.z, b.z)};
    }
    static Vector3 Max(Vector3 a, Vector3 b)
    {
        return {std::fmax(a.x, b.x), std::fmax(a.y, b.y), std::fmax(a.z, b.z)};
    }
};
inline constexpr Vector3 operator*(float s, Vector3 v)
{
    return v * s;
}

struct Vector4
{
    float x = 0, y = 0, z = 0, w = 0;
    constexpr Vector4() = default;
    constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    constexpr bool operator==(const Vector4&) const = default;
};

// Has no constructors, so it is filled with braces, as in {1, 2}.
struct Vector2Int
{
    int x = 0, y = 0;
    constexpr bool operator==(const Vector2Int&) const = default;
};
} // namespace engine
