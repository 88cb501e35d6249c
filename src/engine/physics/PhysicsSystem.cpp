/*
 * Links colliders to bodies in the physics world. A fixed step copies the state of the objects
 * into their bodies, hands over pending velocities, steps the world, writes the poses of dynamic
 * bodies back to their transforms and then sends the contact messages. A body is made at the first
 * sync that finds its collider on and is destroyed when the collider is unregistered. The body's
 * user data points back to the collider, and the list of registered colliders tells whether one
 * named in an event is still there.
 */
#include "engine/physics/PhysicsSystem.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/EngineSetup.h"

#include <algorithm>

namespace engine
{
namespace
{
// The variable exists for its initialiser, which registers the installer while statics are set up.
[[maybe_unused]] const bool installed =
    EngineSetup::Register(20, [](Engine& e, bool) { PhysicsSystem::Install(e); });

PhysicsBodyType TypeFor(const Collider& c)
{
    const Rigidbody* r = c.attachedRigidbody();
    // A Rigidbody that is switched off counts as none, so its collider becomes static.
    if (!r || !r->isActiveAndEnabled()) return PhysicsBodyType::Static;
    return r->isKinematic ? PhysicsBodyType::Kinematic : PhysicsBodyType::Dynamic;
}

bool Differs(Vector3 a, Vector3 b)
{
    // The limit applies to the squared length, so differences up to 0.000001 are ignored and
    // rounding noise in the scale does not cause a rebuild.
    return (a - b).SqrMagnitude() > 1e-12f;
}
} // namespace

PhysicsSystem* PhysicsSystem::Install(Engine& engine)
{
    return engine.AddSystem(std::make_unique<PhysicsSystem>());
}

Collider* PhysicsSystem::ColliderOf(const PhysicsBody* body)
{
    // The cast relies on Sync having stored a Collider pointer as the user data.
    return body ? static_cast<Collider*>(body->UserData()) : nullptr;
}

void PhysicsSystem::Register(Collider* c)
{
    if (!IsRegistered(c)) colliders.push_back(c);
}

void PhysicsSystem::Unregister(Collider* c)
{
    // Erasing a collider that is not listed does nothing and the body pointer is cleared below, so
    // a second call has no effect.
    std::erase(colliders, c);
    if (c->body)
    {
        world.DestroyBody(c->body);
        c->body = nullptr;
    }
}

bool PhysicsSystem::IsRegistered(const Collider* c) const
{
    return std::find(colliders.begin(), colliders.end(), c) != colliders.end();
}

void PhysicsSystem::OnObjectDestroyed(GameObject* object)
{
    for (auto& component : object->components())
        if (auto* c = dynamic_cast<Collider*>(component.get())) Unregister(c);
}

void PhysicsSystem::Sync(Collider& c)
{
    GameObject* go = c.gameObject();
    Transform* t = c.transform();
    const bool isOn = c.isActiveAndEnabled();
    const PhysicsBodyType type = TypeFor(c);
    const Vector3 scale = t->lossyScale();
    if (!c.body)
    {
        // A collider that has not been on yet gets no body. One switched off later keeps its body,
        // disabled.
        if (!isOn) return;
        PhysicsBodySettings s;
        s.shape = c.ScaledShape();
        s.type = type;
        s.isTrigger = c.isTrigger;
        s.layer = PhysicsLayers::IsValid(go->layer) ? go->layer : 0;
        s.tag = go->tag;
        s.userData = &c;
        s.position = t->position();
        s.rotation = t->rotation();
        if (const Rigidbody* r = c.attachedRigidbody())
        {
            s.mass = r->mass;
            s.useGravity = r->useGravity;
            s.linearDamping = r->drag;
            s.angularDamping = r->angularDrag;
        }
        c.body = world.CreateBody(s);
        // These records describe what the body was built from, so the shape and placement checks
        // below find no change in a new one.
        c.builtScale = scale;
        c.builtKey = c.Key();
        c.isShapeStale = false;
        c.placedVersion = t->version();
    }
    PhysicsBody& b = *c.body;
    b.SetEnabled(isOn);
    // Changes made while the collider is off wait: the comparisons below find them at the first
    // sync after it is on again.
    if (!isOn) return;
    if (c.isShapeStale || Differs(scale, c.builtScale) || !(c.Key() == c.builtKey))
    {
        b.SetShape(c.ScaledShape());
        c.builtScale = scale;
        c.builtKey = c.Key();
        c.isShapeStale = false;
    }
    // The type is settled before the pose, because SetPose carries a kinematic body but makes the
    // others jump.
    if (b.Type() != type) b.SetType(type);
    if (b.IsTrigger() != c.isTrigger) b.SetTrigger(c.isTrigger);
    if (PhysicsLayers::IsValid(go->layer) && b.Layer() != go->layer) b.SetLayer(go->layer);
    if (b.Tag() != go->tag) b.SetTag(go->tag);
    if (const Rigidbody* r = c.attachedRigidbody(); r && type == PhysicsBodyType::Dynamic)
    {
        // Compared first because SetMass recomputes the inertia, which would be wasted work at
        // each sync.
        if (b.Mass() != r->mass) b.SetMass(r->mass);
        if (b.UseGravity() != r->useGravity) b.SetUseGravity(r->useGravity);
    }
    // Kinematic bodies are carried to their object every step; the others follow when game code moved the
    // object (a simulated body's own moves were written back with the version recorded).
    if (type == PhysicsBodyType::Kinematic || t->version() != c.placedVersion)
    {
        b.SetPose(t->position(), t->rotation());
        c.placedVersion = t->version();
    }
}

void PhysicsSystem::SyncTransforms()
{
    for (size_t i = 0; i < colliders.size(); ++i)
        Sync(*colliders[i]);
}

void PhysicsSystem::FixedUpdate(float dt)
{
    SyncTransforms();
    // Done after the sync, when bodies for new colliders exist, and before the step, so the
    // velocity counts in it. Without a body the velocity stays pending.
    for (Collider* c : colliders)
        if (Rigidbody* r = c->attachedRigidbody(); r && r->hasPendingVelocity && c->body)
        {
            c->body->SetVelocity(r->pendingVelocity);
            r->hasPendingVelocity = false;
        }
    world.Step(dt);
    for (Collider* c : colliders)
    {
        // Static and kinematic bodies follow their objects, so there is nothing to write back for
        // them.
        if (!c->body || !c->body->IsEnabled() || c->body->Type() != PhysicsBodyType::Dynamic) continue;
        Transform* t = c->transform();
        t->SetPositionAndRotation(c->body->Position(), c->body->Rotation());
        c->placedVersion = t->version();
    }
    // Messages may destroy objects or switch colliders off: work from a copy and skip the ones gone.
    std::vector<PhysicsContactEvent> events = world.Events();
    for (const PhysicsContactEvent& e : events)
        Dispatch(e);
}

void PhysicsSystem::Dispatch(const PhysicsContactEvent& e)
{
    Collider* a = ColliderOf(e.first);
    Collider* b = ColliderOf(e.second);
    if (!IsRegistered(a) || !IsRegistered(b)) return;
    auto tell = [&](Collider* self, Collider* other, float sign)
    {
        // Messages to the first object may have removed either collider before the second is told.
        // The check compares addresses without reading the collider.
        if (!IsRegistered(self) || !IsRegistered(other)) return;
        GameObject* go = self->gameObject();
        if (e.isTrigger)
        {
            // Indexed, with the size read again on each pass, because a handler may add components
            // and so invalidate iterators.
            for (size_t k = 0; k < go->components().size(); ++k)
            {
                Component* comp = go->components()[k].get();
                if (comp->isDestroyed()) continue;
                if (e.phase == PhysicsContactPhase::Enter) comp->OnTriggerEnter(other);
                if (e.phase == PhysicsContactPhase::Stay) comp->OnTriggerStay(other);
                if (e.phase == PhysicsContactPhase::Exit) comp->OnTriggerExit(other);
                // A handler may just have removed either collider, and the remaining components
                // must not be handed a pointer to it.
                if (!IsRegistered(self) || !IsRegistered(other)) return;
            }
            return;
        }
        Collision collision;
        collision.collider = other;
        collision.rigidbody = other->attachedRigidbody();
        collision.gameObject = other->gameObject();
        collision.transform = other->transform();
        // The event gives the first body's velocity relative to the second, so the sign flips for
        // the second object: (3, 0, 0) reaches it as (-3, 0, 0). The normals below turn the same
        // way.
        collision.relativeVelocity = e.relativeVelocity * sign;
        for (const PhysicsContactPoint& p : e.points)
            collision.contacts.push_back({p.point, p.normal * sign, p.separation, self, other});
        for (size_t k = 0; k < go->components().size(); ++k)
        {
            Component* comp = go->components()[k].get();
            if (comp->isDestroyed()) continue;
            if (e.phase == PhysicsContactPhase::Enter) comp->OnCollisionEnter(collision);
            if (e.phase == PhysicsContactPhase::Stay) comp->OnCollisionStay(collision);
            if (e.phase == PhysicsContactPhase::Exit) comp->OnCollisionExit(collision);
            if (!IsRegistered(self) || !IsRegistered(other)) return;
        }
    };
    // The event's normal points toward the first body.
    tell(a, b, 1.0f);
    tell(b, a, -1.0f);
}
} // namespace engine
