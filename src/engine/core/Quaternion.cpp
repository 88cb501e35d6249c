/*
 * Builds, converts and blends rotations held as quaternions. The constructors from angles or
 * directions produce unit quaternions, and the blends normalise their results so rounding does not
 * build up. Since q and -q are the same rotation, the blends and Angle look at the sign of the dot
 * product to work with the shorter arc.
 */
#include "engine/core/Quaternion.h"

#include <cmath>

namespace engine
{
Quaternion Quaternion::Euler(Vector3 d)
{
    Quaternion qx = AngleAxis(d.x, Vector3::right());
    Quaternion qy = AngleAxis(d.y, Vector3::up());
    Quaternion qz = AngleAxis(d.z, Vector3::forward());
    return qy * qx * qz; // Z first, then X, then Y
}

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis)
{
    Vector3 n = axis.Normalized();
    // An axis without direction gives no rotation instead of a non-unit quaternion.
    if (n.SqrMagnitude() == 0.0f) return identity();
    float half = degrees * Maths::Deg2Rad * 0.5f;
    float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::Normalized() const
{
    float m = std::sqrt(x * x + y * y + z * z + w * w);
    if (m < 1e-12f) return identity();
    return {x / m, y / m, z / m, w / m};
}

Vector3 Quaternion::EulerAngles() const
{
    Quaternion q = Normalized();
    // Rotation matrix entries used by the Z-X-Y decomposition.
    float m02 = 2 * (q.x * q.z + q.w * q.y);
    float m12 = 2 * (q.y * q.z - q.w * q.x);
    float m22 = 1 - 2 * (q.x * q.x + q.y * q.y);
    float m10 = 2 * (q.x * q.y + q.w * q.z);
    float m11 = 1 - 2 * (q.x * q.x + q.z * q.z);
    float m00 = 1 - 2 * (q.y * q.y + q.z * q.z);
    float m20 = 2 * (q.x * q.z - q.w * q.y);
    // Here -m12 is the sine of the X angle; rounding can push it just past 1, where asin would
    // return NaN.
    float sx = Maths::Clamp(-m12, -1.0f, 1.0f);
    float ex = std::asin(sx);
    float ey, ez;
    // Within about 0.26 degrees of X = ±90, Y and Z turn about the same axis and cannot be told
    // apart, so the other branch puts the whole turn in Y and leaves Z at 0.
    if (std::fabs(sx) < 0.99999f)
    {
        ey = std::atan2(m02, m22);
        ez = std::atan2(m10, m11);
    }
    else
    {
        ey = std::atan2(-m20, m00);
        ez = 0.0f;
    }
    auto wrap = [](float rad)
    {
        float deg = rad * Maths::Rad2Deg;
        deg = std::fmod(deg, 360.0f);
        if (deg < 0) deg += 360.0f;
        // Maps -90 to 270, and a tiny negative such as -0.00001 to 0 rather than to just under
        // 360.
        if (deg >= 359.9999f) deg = 0.0f;
        return deg;
    };
    return {wrap(ex), wrap(ey), wrap(ez)};
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up)
{
    Vector3 f = forward.Normalized();
    if (f.SqrMagnitude() == 0.0f) return identity();
    Vector3 r = Vector3::Cross(up, f);
    if (r.SqrMagnitude() < 1e-10f)
    {
        // forward parallel to up: pick any perpendicular right.
        r = Vector3::Cross(std::fabs(f.y) < 0.9f ? Vector3::up() : Vector3::right(), f);
    }
    r = r.Normalized();
    Vector3 u = Vector3::Cross(f, r);
    // Columns r, u, f form the rotation matrix.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float trace = m00 + m11 + m22;
    Quaternion q;
    // Each branch divides by s, four times the component it solves from, so the branch is picked
    // to keep that component well away from zero. The identity matrix has trace 3, giving s = 4
    // and w = 1.
    if (trace > 0)
    {
        float s = std::sqrt(trace + 1.0f) * 2;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    }
    else if (m00 > m11 && m00 > m22)
    {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    }
    else if (m11 > m22)
    {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    }
    else
    {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.Normalized();
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to)
{
    Vector3 a = from.Normalized(), b = to.Normalized();
    float d = Vector3::Dot(a, b);
    if (d > 0.999999f) return identity();
    // Opposite directions have a zero cross product, so any perpendicular axis serves for the half
    // turn; up replaces right when a lies along X.
    if (d < -0.999999f)
    {
        Vector3 axis = Vector3::Cross(Vector3::right(), a);
        if (axis.SqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up(), a);
        return AngleAxis(180.0f, axis);
    }
    Vector3 c = Vector3::Cross(a, b);
    // Cross product and 1 + dot are the half-angle quaternion up to scale. For perpendicular
    // inputs the parts have lengths 1 and 1, normalised to 0.7071 each, which is a 90 degree turn.
    return Quaternion{c.x, c.y, c.z, 1.0f + d}.Normalized();
}

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t)
{
    float d = Dot(a, b);
    // Negating b keeps its rotation but makes the blend take the shorter way round.
    if (d < 0)
    {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // For nearly equal rotations sin(theta) approaches zero, so a normalised linear blend avoids
    // dividing by it.
    if (d > 0.9995f)
    {
        return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                          a.w + (b.w - a.w) * t}
            .Normalized();
    }
    float theta = std::acos(d);
    float s = std::sin(theta);
    float wa = std::sin((1 - t) * theta) / s, wb = std::sin(t * theta) / s;
    return Quaternion{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}
        .Normalized();
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t)
{
    return SlerpUnclamped(a, b, Maths::Clamp01(t));
}

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t)
{
    t = Maths::Clamp01(t);
    if (Dot(a, b) < 0) b = {-b.x, -b.y, -b.z, -b.w};
    return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                      a.w + (b.w - a.w) * t}
        .Normalized();
}

float Quaternion::Angle(Quaternion a, Quaternion b)
{
    float d = std::fmin(std::fabs(Dot(a.Normalized(), b.Normalized())), 1.0f);
    // The dot product is the cosine of half the angle: 0.7071 gives 45 degrees, doubled to 90.
    return d > 0.999999f ? 0.0f : std::acos(d) * 2.0f * Maths::Rad2Deg;
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegrees)
{
    float angle = Angle(from, to);
    // Also keeps the division below from dividing by zero.
    if (angle == 0.0f) return to;
    // For rotations 90 degrees apart and a limit of 30, t is 1/3; the cap at 1 prevents overshoot.
    return SlerpUnclamped(from, to, std::fmin(1.0f, maxDegrees / angle));
}
} // namespace engine
