/*
 * Plain record of one ray hit; its pointers start null and do not own their targets.
 */
#pragma once

#include "engine/core/Vector.h"

namespace engine
{
class Collider;
class Rigidbody;
class Transform;

struct RaycastHit
{
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    Transform* transform = nullptr;
    Vector3 point;
    Vector3 normal;
    float distance = 0;
};
} // namespace engine
