#pragma once

#include "engine/core/Vector.h"

namespace engine
{
/// A half-line: an origin and a unit direction (cameras make them through the pointer, physics casts them).
struct Ray
{
    Vector3 origin;
    Vector3 direction = Vector3::forward();

    constexpr Ray() = default;
    Ray(Vector3 o, Vector3 d) : origin(o), direction(d.Normalized()) {}
    constexpr Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};
} // namespace engine
