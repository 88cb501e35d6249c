#pragma once

#include "engine/core/Vector.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsContact.h"
#include "engine/physics/PhysicsLayers.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

class btBroadphaseInterface;
class btCollisionConfiguration;
class btCollisionDispatcher;
class btConstraintSolver;
class btDiscreteDynamicsWorld;

namespace engine
{
/// Rigid bodies, colliders and triggers on Bullet, stepped by the caller at a fixed rate. Headless and
/// deterministic: the same bodies made in the same order and stepped the same way move the same.
class PhysicsWorld
{
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    PhysicsLayers layers;

    Vector3 Gravity() const { return gravity; }
    void SetGravity(Vector3 g);

    /// After changing which layers collide: bodies already made take the new rules.
    void RefreshLayers();

    PhysicsBody* CreateBody(const PhysicsBodySettings& settings);
    /// At once; its pairs are forgotten without exit events.
    void DestroyBody(PhysicsBody* body);
    int BodyCount() const { return static_cast<int>(bodies.size()); }

    /// One step of dt seconds, then the contact events of the step.
    void Step(float dt);
    /// Contact and trigger events of the last step: enter, then stay, then exit, each in pair order.
    const std::vector<PhysicsContactEvent>& Events() const { return events; }

    /// The nearest hit along the ray within maxDistance on the masked layers.
    bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, uint32_t layerMask,
                 PhysicsRaycastHit& hit, bool hitTriggers = true) const;
    /// Every hit within maxDistance, nearest first.
    std::vector<PhysicsRaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                              uint32_t layerMask, bool hitTriggers = true) const;
    /// Bodies on the masked layers overlapping the sphere, in creation order.
    std::vector<PhysicsBody*> OverlapSphere(Vector3 center, float radius, uint32_t layerMask,
                                            bool hitTriggers = true) const;

    /// Shapes closer than this count as touching.
    float contactOffset = 0.01f;

private:
    friend class PhysicsBody;
    struct Pair
    {
        PhysicsBody* first;
        PhysicsBody* second;
    };
    void CollectEvents();
    void Forget(PhysicsBody* body);
    btDiscreteDynamicsWorld& Dynamics() const { return *dynamics; }

    Vector3 gravity{0.0f, -9.81f, 0.0f};
    std::unique_ptr<btCollisionConfiguration> configuration;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btBroadphaseInterface> broadphase;
    std::unique_ptr<btConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> dynamics;
    std::vector<std::unique_ptr<PhysicsBody>> bodies;
    int nextId = 1;
    std::vector<PhysicsContactEvent> events;
    std::map<std::pair<int, int>, Pair> touching; // by the two ids, smaller first
};
} // namespace engine
