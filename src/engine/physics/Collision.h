#pragma once

#include "engine/core/Vector.h"

#include <vector>

namespace engine
{
class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ContactPoint
{
    Vector3 point;
    /// Pointing toward the object that receives the message.
    Vector3 normal;
    float separation = 0;
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

/// What an object is told about a contact: the other side of it.
struct Collision
{
    Collider* collider = nullptr;   // the other object's collider
    Rigidbody* rigidbody = nullptr; // the other object's rigid body, if it has one
    GameObject* gameObject = nullptr;
    Transform* transform = nullptr;
    std::vector<ContactPoint> contacts;
    /// Of the two objects, this one relative to the other.
    Vector3 relativeVelocity;
};
} // namespace engine
