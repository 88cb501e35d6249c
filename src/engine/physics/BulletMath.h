#pragma once

#include "engine/core/Quaternion.h"
#include "engine/core/Vector.h"

#include <LinearMath/btQuaternion.h>
#include <LinearMath/btVector3.h>

// Conversions at the edge of the physics world (Bullet's rotations follow the same convention).
namespace engine::BulletMath
{
inline btVector3 ToBt(Vector3 v)
{
    return {v.x, v.y, v.z};
}
inline btQuaternion ToBt(Quaternion q)
{
    return {q.x, q.y, q.z, q.w};
}
inline Vector3 FromBt(const btVector3& v)
{
    return {float(v.x()), float(v.y()), float(v.z())};
}
inline Quaternion FromBt(const btQuaternion& q)
{
    return {float(q.x()), float(q.y()), float(q.z()), float(q.w())};
}
} // namespace engine::BulletMath
