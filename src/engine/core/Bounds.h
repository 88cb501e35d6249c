/*
 * Keeps a box as centre and half-extents and derives its corners on demand. Growing the box goes
 * through the corners: they are widened and then turned back into centre and extents by SetMinMax.
 */
#pragma once

#include "engine/core/Vector.h"

namespace engine
{
/// An axis-aligned box: centre and half-extents.
struct Bounds
{
    Vector3 center;
    Vector3 extents;

    constexpr Bounds() = default;
    // Takes the full size, not the extents: a size of 4 along an axis is stored as 2.
    constexpr Bounds(Vector3 c, Vector3 size) : center(c), extents(size * 0.5f) {}

    constexpr Vector3 size() const { return extents * 2.0f; }
    constexpr Vector3 min() const { return center - extents; }
    constexpr Vector3 max() const { return center + extents; }
    void SetMinMax(Vector3 lo, Vector3 hi)
    {
        center = (lo + hi) * 0.5f;
        extents = (hi - lo) * 0.5f;
    }
    void Encapsulate(Vector3 p) { SetMinMax(Vector3::Min(min(), p), Vector3::Max(max(), p)); }
    void Encapsulate(const Bounds& b)
    {
        // The two opposite corners are enough, as all other points of b lie between them on each
        // axis.
        Encapsulate(b.min());
        Encapsulate(b.max());
    }
    constexpr bool Contains(Vector3 p) const
    {
        Vector3 lo = min(), hi = max();
        // Points on the faces count as inside.
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
    }
    constexpr bool operator==(const Bounds&) const = default;
};
} // namespace engine
