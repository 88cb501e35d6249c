#pragma once

#include "engine/core/EngineSystem.h"
#include "engine/physics/PhysicsWorld.h"

#include <vector>

namespace engine
{
class Collider;
class Engine;

/// The engine's physics: every fixed step it places the colliders where their objects are, steps the
/// world, writes simulated bodies back to their objects and sends the contact and trigger messages to
/// the components of both objects.
class PhysicsSystem : public EngineSystem
{
public:
    static PhysicsSystem* Install(Engine& engine);

    PhysicsWorld world;

    void FixedUpdate(float fixedDeltaTime) override;
    void OnObjectDestroyed(GameObject* object) override;

    /// Places every collider's body from its object now (queries call it, so they see this frame's moves).
    void SyncTransforms();

    void Register(Collider* collider);
    void Unregister(Collider* collider);
    bool IsRegistered(const Collider* collider) const;
    static Collider* ColliderOf(const PhysicsBody* body);

private:
    void Sync(Collider& c);
    void Dispatch(const PhysicsContactEvent& e);

    std::vector<Collider*> colliders; // in registration order
};
} // namespace engine
