#pragma once

#include "engine/core/Component.h"
#include "engine/core/Vector.h"

namespace engine
{
class Collider;
class PhysicsBody;

/// Makes the collider on its object move: by the simulation (dynamic), or by its transform (kinematic,
/// pushing dynamic bodies out of its way).
class Rigidbody : public Component
{
public:
    float mass = 1.0f;
    bool useGravity = true;
    bool isKinematic = false;
    float drag = 0.0f;
    float angularDrag = 0.05f;

    Vector3 velocity() const;
    void SetVelocity(Vector3 v);
    Vector3 angularVelocity() const;
    void SetAngularVelocity(Vector3 v);
    void AddForce(Vector3 force);
    void AddImpulse(Vector3 impulse);

    void Deserialize(ComponentReader& reader) override;

private:
    friend class PhysicsSystem;
    PhysicsBody* Body() const;
    Vector3 pendingVelocity;
    bool hasPendingVelocity = false;
};
} // namespace engine
