/*
 * Runs a Bullet world that owns its bodies and turns Bullet's contacts into events. Step advances
 * the simulation, then CollectEvents compares the pairs touching now with those in touching from
 * the step before, which decides enter and exit. Bullet objects lead back to their PhysicsBody
 * through the user pointer, and the dispatcher, queries and events rely on that link. Ray and
 * sphere queries share one filter by layer, enabled state and trigger flag.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Log.h"
#include "engine/physics/BulletMath.h"

#include <algorithm>
#include <btBulletDynamicsCommon.h>
#include <cmath>
#include <set>

namespace engine
{
using namespace BulletMath;

namespace
{
// The cast is unchecked, so a user pointer set on an object in this world must point to a
// PhysicsBody.
PhysicsBody* BodyOf(const btCollisionObject* o)
{
    return o ? static_cast<PhysicsBody*>(o->getUserPointer()) : nullptr;
}

/// Which pairs are tested at all: a contact needs a dynamic body, a trigger needs some rigid body.
class Dispatcher : public btCollisionDispatcher
{
public:
    using btCollisionDispatcher::btCollisionDispatcher;
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override
    {
        const PhysicsBody* pa = BodyOf(a);
        const PhysicsBody* pb = BodyOf(b);
        if (!pa || !pb) return btCollisionDispatcher::needsCollision(a, b);
        const bool dynamic = pa->Type() == PhysicsBodyType::Dynamic || pb->Type() == PhysicsBodyType::Dynamic;
        const bool trigger = pa->IsTrigger() || pb->IsTrigger();
        const bool moving = pa->Type() != PhysicsBodyType::Static || pb->Type() != PhysicsBodyType::Static;
        // Two kinematic bodies are skipped unless one is a trigger; a static trigger is tested
        // against a kinematic body but not against a static one.
        if (!(dynamic || (trigger && moving))) return false;
        return btCollisionDispatcher::needsCollision(a, b);
    }
};

// A body on layer 3 tests bit 8, so mask 12 lets it through and mask 4 does not. The layer must be
// 0 to 31 for the shift.
bool Wanted(const btCollisionObject* o, uint32_t mask, bool hitTriggers)
{
    const PhysicsBody* b = BodyOf(o);
    return b && b->IsEnabled() && (mask & (1u << b->Layer())) != 0 && (hitTriggers || !b->IsTrigger());
}

// Collects every object the ray crosses. The override replaces Bullet's group and mask test, so
// layers that do not collide can still be queried.
struct RayHits : btCollisionWorld::AllHitsRayResultCallback
{
    RayHits(const btVector3& from, const btVector3& to, uint32_t mask_, bool triggers_)
        : AllHitsRayResultCallback(from, to), mask(mask_), triggers(triggers_)
    {
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override
    {
        return Wanted(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask, triggers);
    }
    uint32_t mask;
    bool triggers;
};

// Gathers ids in a set, since one body can give several contact points.
struct SphereOverlaps : btCollisionWorld::ContactResultCallback
{
    SphereOverlaps(const btCollisionObject* probe_, uint32_t mask_, bool triggers_)
        : probe(probe_), mask(mask_), triggers(triggers_)
    {
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override
    {
        return Wanted(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask, triggers);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* b, int, int) override
    {
        // A positive distance is a gap, so only touching or penetrating points count.
        if (cp.getDistance() > 0) return 0;
        const btCollisionObject* other =
            a->getCollisionObject() == probe ? b->getCollisionObject() : a->getCollisionObject();
        if (const PhysicsBody* body = BodyOf(other)) ids.insert(body->Id());
        return 0;
    }
    const btCollisionObject* probe;
    uint32_t mask;
    bool triggers;
    std::set<int> ids;
};

// Makes the direction a unit vector and caps the distance, both in the caller's variables: (0, 0,
// 5) with an infinite distance becomes (0, 0, 1) and 100000. A distance of zero or less gives
// false without an error line.
bool CheckRay(Vector3 origin, Vector3& direction, float& maxDistance)
{
    const float length = direction.Magnitude();
    // The negated greater-than also refuses a NaN length.
    if (!(length > 1e-8f) || !std::isfinite(length) || !std::isfinite(origin.x) || !std::isfinite(origin.y) ||
        !std::isfinite(origin.z) || std::isnan(maxDistance))
    {
        Log::Error("PhysicsWorld: a ray needs a finite origin, a direction and a distance");
        return false;
    }
    direction = direction / length;
    maxDistance = std::min(maxDistance, 1.0e5f); // an endless ray ends far beyond any scene
    return maxDistance > 0;
}
} // namespace

// The dynamics world keeps raw pointers to the other four parts, so the member order in the header
// matters: it is built after them and destroyed before them.
PhysicsWorld::PhysicsWorld()
    : configuration(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher(std::make_unique<Dispatcher>(configuration.get())),
      broadphase(std::make_unique<btDbvtBroadphase>()),
      solver(std::make_unique<btSequentialImpulseConstraintSolver>()),
      dynamics(std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(),
                                                         configuration.get()))
{
    dynamics->setGravity(ToBt(gravity));
}

PhysicsWorld::~PhysicsWorld()
{
    touching.clear();
    bodies.clear(); // before the world they are in
}

void PhysicsWorld::SetGravity(Vector3 g)
{
    if (!std::isfinite(g.x) || !std::isfinite(g.y) || !std::isfinite(g.z))
    {
        Log::Error("PhysicsWorld: gravity must be finite");
        return;
    }
    gravity = g;
    dynamics->setGravity(ToBt(g));
    // Bullet's own setGravity also writes the vector into its active bodies, so each body's
    // gravity flag is applied again afterwards.
    for (auto& b : bodies)
        if (b->isInWorld) b->SetUseGravity(b->UseGravity());
}

// Bullet takes a body's collision filter when the body is added, hence the removal and return.
// Bodies outside the world stay outside.
void PhysicsWorld::RefreshLayers()
{
    for (auto& b : bodies)
        if (b->isInWorld)
        {
            b->RemoveFromWorld();
            b->AddToWorld();
        }
}

// The world owns the body; the pointer holds until DestroyBody or the end of the world. Ids rise
// from 1, so bodies stays in id order.
PhysicsBody* PhysicsWorld::CreateBody(const PhysicsBodySettings& settings)
{
    bodies.push_back(std::unique_ptr<PhysicsBody>(new PhysicsBody(*this, nextId++, settings)));
    return bodies.back().get();
}

void PhysicsWorld::DestroyBody(PhysicsBody* body)
{
    auto it = std::find_if(bodies.begin(), bodies.end(), [body](const auto& b) { return b.get() == body; });
    if (it == bodies.end())
    {
        Log::Error("PhysicsWorld::DestroyBody: the body does not belong to this world");
        return;
    }
    // Both touching and events hold raw pointers, so they drop the body before it is deleted.
    // Since events can shrink here, a loop directly over Events() must not destroy bodies.
    Forget(body);
    std::erase_if(events,
                  [body](const PhysicsContactEvent& e) { return e.first == body || e.second == body; });
    bodies.erase(it);
}

void PhysicsWorld::Forget(PhysicsBody* body)
{
    std::erase_if(touching, [body](const auto& entry)
                  { return entry.second.first == body || entry.second.second == body; });
}

void PhysicsWorld::Step(float dt)
{
    if (!std::isfinite(dt) || dt < 0)
    {
        Log::Error("PhysicsWorld::Step: the time step must be a finite number of seconds, not below zero");
        return;
    }
    if (dt == 0) return;
    // One step of exactly dt: no internal accumulator, so headless runs repeat.
    dynamics->stepSimulation(dt, 0);
    CollectEvents();
}

void PhysicsWorld::CollectEvents()
{
    struct Touch
    {
        Pair pair;
        std::vector<PhysicsContactPoint> points;
    };
    // Keyed by the two ids, smaller first, so a pair has one key whichever way Bullet orders it,
    // and several manifolds of one pair merge their points.
    std::map<std::pair<int, int>, Touch> now;
    const int manifolds = dispatcher->getNumManifolds();
    for (int m = 0; m < manifolds; ++m)
    {
        btPersistentManifold* manifold = dispatcher->getManifoldByIndexInternal(m);
        PhysicsBody* a = BodyOf(manifold->getBody0());
        PhysicsBody* b = BodyOf(manifold->getBody1());
        if (!a || !b || !a->IsEnabled() || !b->IsEnabled()) continue;
        // With body 7 as Bullet's first and body 3 as its second, swap is true: the key is (3, 7),
        // first is body 3 and the normal is negated to point from 7 toward 3.
        const bool swap = b->Id() < a->Id();
        Touch* touch = nullptr;
        for (int k = 0; k < manifold->getNumContacts(); ++k)
        {
            const btManifoldPoint& cp = manifold->getContactPoint(k);
            // Bullet keeps points that are slightly apart. With the default offset of 0.01, a
            // separation of 0.02 is skipped and -0.003 counts; a pair without a counted point gets
            // no entry in now.
            if (cp.getDistance() > contactOffset) continue;
            if (!touch)
            {
                touch = &now[swap ? std::pair{b->Id(), a->Id()} : std::pair{a->Id(), b->Id()}];
                touch->pair = swap ? Pair{b, a} : Pair{a, b};
            }
            PhysicsContactPoint p;
            p.point = FromBt((cp.getPositionWorldOnA() + cp.getPositionWorldOnB()) * 0.5f);
            // Bullet's normal points from the second body of the manifold toward the first.
            p.normal = FromBt(cp.m_normalWorldOnB) * (swap ? -1.0f : 1.0f);
            p.separation = float(cp.getDistance());
            touch->points.push_back(p);
        }
    }

    events.clear();
    auto event = [](const Pair& pair, PhysicsContactPhase phase, std::vector<PhysicsContactPoint> points)
    {
        PhysicsContactEvent e;
        e.first = pair.first;
        e.second = pair.second;
        e.phase = phase;
        e.isTrigger = pair.first->IsTrigger() || pair.second->IsTrigger();
        e.points = std::move(points);
        e.relativeVelocity = pair.first->Velocity() - pair.second->Velocity();
        return e;
    };
    // A pair new in this step gets Enter here and Stay in the next loop as well, so the points are
    // copied and not moved.
    for (auto& [key, t] : now)
        if (!touching.contains(key)) events.push_back(event(t.pair, PhysicsContactPhase::Enter, t.points));
    for (auto& [key, t] : now)
        events.push_back(event(t.pair, PhysicsContactPhase::Stay, t.points));
    // Exit carries no points, but building it still reads both bodies' velocities and trigger
    // flags, so they must be alive.
    for (auto& [key, pair] : touching)
        if (!now.contains(key)) events.push_back(event(pair, PhysicsContactPhase::Exit, {}));
    touching.clear();
    for (auto& [key, t] : now)
        touching.emplace(key, t.pair);
}

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, float maxDistance, uint32_t layerMask,
                           PhysicsRaycastHit& hit, bool hitTriggers) const
{
    std::vector<PhysicsRaycastHit> hits = RaycastAll(origin, direction, maxDistance, layerMask, hitTriggers);
    if (hits.empty()) return false;
    hit = hits.front();
    return true;
}

std::vector<PhysicsRaycastHit> PhysicsWorld::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                                        uint32_t layerMask, bool hitTriggers) const
{
    std::vector<PhysicsRaycastHit> hits;
    if (!CheckRay(origin, direction, maxDistance)) return hits;
    const btVector3 from = ToBt(origin), to = ToBt(origin + direction * maxDistance);
    RayHits result(from, to, layerMask, hitTriggers);
    dynamics->rayTest(from, to, result);
    for (int k = 0; k < result.m_collisionObjects.size(); ++k)
    {
        PhysicsBody* body = BodyOf(result.m_collisionObjects[k]);
        if (!body) continue;
        PhysicsRaycastHit h;
        h.body = body;
        h.point = FromBt(result.m_hitPointWorld[k]);
        h.normal = FromBt(result.m_hitNormalWorld[k]).Normalized();
        // Fractions run from 0 at the origin to 1 at the capped distance: 0.25 of 40 is 10.
        h.distance = float(result.m_hitFractions[k]) * maxDistance;
        // A body met twice (a shape with parts) counts at its nearest point.
        auto same = std::find_if(hits.begin(), hits.end(),
                                 [body](const PhysicsRaycastHit& o) { return o.body == body; });
        if (same == hits.end())
            hits.push_back(h);
        else if (h.distance < same->distance)
            *same = h;
    }
    std::sort(hits.begin(), hits.end(),
              [](const PhysicsRaycastHit& a, const PhysicsRaycastHit& b)
              { return a.distance != b.distance ? a.distance < b.distance : a.body->Id() < b.body->Id(); });
    return hits;
}

std::vector<PhysicsBody*> PhysicsWorld::OverlapSphere(Vector3 center, float radius, uint32_t layerMask,
                                                      bool hitTriggers) const
{
    std::vector<PhysicsBody*> found;
    if (!std::isfinite(radius) || radius < 0 || !std::isfinite(center.x) || !std::isfinite(center.y) ||
        !std::isfinite(center.z))
    {
        Log::Error(
            "PhysicsWorld::OverlapSphere: the sphere needs a finite centre and a radius of zero or more");
        return found;
    }
    // A radius of zero still works, as a near-point test: the probe then gets a radius of
    // 0.000001.
    btSphereShape sphere(std::max(radius, 1e-6f));
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    btTransform t;
    t.setIdentity();
    t.setOrigin(ToBt(center));
    probe.setWorldTransform(t);
    SphereOverlaps result(&probe, layerMask, hitTriggers);
    dynamics->contactTest(&probe, result);
    for (const auto& b : bodies)
        if (result.ids.contains(b->Id())) found.push_back(b.get());
    return found;
}
} // namespace engine
