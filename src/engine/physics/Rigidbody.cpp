/*
 * Passes velocity, force and impulse calls to the body of the Collider on the same object, looked
 * up afresh on each call. Without a body, forces, impulses and angular velocity are dropped, while
 * a linear velocity is held as pending.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/ComponentReader.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsBody.h"

REGISTER_COMPONENT(engine::Rigidbody)

namespace engine
{
PhysicsBody* Rigidbody::Body() const
{
    Collider* c = gameObject()->GetComponent<Collider>();
    return c ? c->Body() : nullptr;
}

// A pending velocity wins over the body's own, so a caller reads back what it set before the body
// could take it. With neither, the result is zero.
Vector3 Rigidbody::velocity() const
{
    if (hasPendingVelocity) return pendingVelocity;
    PhysicsBody* b = Body();
    return b ? b->Velocity() : Vector3::zero();
}

void Rigidbody::SetVelocity(Vector3 v)
{
    if (PhysicsBody* b = Body(); b && b->Type() == PhysicsBodyType::Dynamic)
    {
        b->SetVelocity(v);
        hasPendingVelocity = false;
        return;
    }
    // Not simulated yet: given to the body at the next step.
    pendingVelocity = v;
    hasPendingVelocity = true;
}

Vector3 Rigidbody::angularVelocity() const
{
    PhysicsBody* b = Body();
    return b ? b->AngularVelocity() : Vector3::zero();
}

void Rigidbody::SetAngularVelocity(Vector3 v)
{
    if (PhysicsBody* b = Body()) b->SetAngularVelocity(v);
}

void Rigidbody::AddForce(Vector3 force)
{
    if (PhysicsBody* b = Body()) b->AddForce(force);
}

void Rigidbody::AddImpulse(Vector3 impulse)
{
    if (PhysicsBody* b = Body()) b->AddImpulse(impulse);
}

void Rigidbody::Deserialize(ComponentReader& r)
{
    r.Read("mass", mass);
    r.Read("useGravity", useGravity);
    r.Read("isKinematic", isKinematic);
    r.Read("drag", drag);
    r.Read("angularDrag", angularDrag);
}
} // namespace engine
