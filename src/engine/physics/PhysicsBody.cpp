/*
 * Wraps one Bullet rigid body with its shape and motion state, and keeps a settings copy from
 * which they can be rebuilt. Construction repairs bad settings, builds the Bullet objects and adds
 * them to the world. Changing the type or shape takes the body out, builds again and puts it back,
 * because the world refers to the Bullet body by raw pointer; a layer change only takes it out and
 * puts it back. Other setters act on the live body. Velocities and forces reach dynamic bodies
 * only, and non-finite ones are dropped.
 */
#include "engine/physics/PhysicsBody.h"

#include "engine/core/Log.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>
#include <cmath>

namespace engine
{
using namespace BulletMath;

namespace
{
bool Finite(Vector3 v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

/// A usable copy of a shape description: bad sizes are logged and replaced by small valid ones.
PhysicsShape Checked(const PhysicsShape& s)
{
    PhysicsShape out = s;
    const float tiny = 1e-4f;
    if (!Finite(s.center)) out.center = Vector3::zero();
    // NaN, infinite, zero and negative sizes become 0.5; a positive size below the limit is raised
    // to it, so 0.00005 becomes 0.0001.
    auto fix = [&](float& v, const char* what)
    {
        if (std::isfinite(v) && v >= tiny) return;
        Log::Error(std::string("PhysicsBody: ") + what + " must be a positive size");
        v = std::isfinite(v) && v > 0 ? tiny : 0.5f;
    };
    switch (s.type)
    {
    case PhysicsShapeType::Box:
        fix(out.halfExtents.x, "box half extents");
        fix(out.halfExtents.y, "box half extents");
        fix(out.halfExtents.z, "box half extents");
        break;
    case PhysicsShapeType::Sphere:
        fix(out.radius, "a sphere's radius");
        break;
    case PhysicsShapeType::Capsule:
        fix(out.radius, "a capsule's radius");
        // Runs after the radius is repaired, since the limit depends on it. Radius 0.5 with height
        // 0.6 gives height 1.0, so Build finds a length of 0 between the cap centres, never a
        // negative one.
        if (!std::isfinite(out.height) || out.height < 2 * out.radius) out.height = 2 * out.radius;
        if (out.direction < 0 || out.direction > 2) out.direction = 1;
        break;
    case PhysicsShapeType::ConvexMesh:
    {
        out.points.clear();
        for (const Vector3& p : s.points)
            if (Finite(p)) out.points.push_back(p);
        if (out.points.size() < 4)
        {
            Log::Error("PhysicsBody: a convex mesh needs at least four finite points; using a small box");
            // Changing the type here also steers the switch in Build, which reads the checked copy
            // and so makes a box 0.1 wide.
            out.type = PhysicsShapeType::Box;
            out.halfExtents = Vector3::one() * 0.05f;
        }
        break;
    }
    }
    return out;
}
} // namespace

PhysicsBody::PhysicsBody(PhysicsWorld& owner, int id_, const PhysicsBodySettings& s)
    : world(&owner), id(id_), settings(s)
{
    // The mass is repaired for static and kinematic bodies too, without a message, so that a later
    // SetType to Dynamic finds a usable one.
    if (!std::isfinite(settings.mass) || settings.mass <= 0)
    {
        if (settings.type == PhysicsBodyType::Dynamic)
            Log::Error("PhysicsBody: a dynamic body needs a positive mass");
        settings.mass = 1.0f;
    }
    if (!PhysicsLayers::IsValid(settings.layer))
    {
        Log::Error("PhysicsBody: no layer " + std::to_string(settings.layer) + "; using 0");
        settings.layer = 0;
    }
    if (!Finite(settings.position)) settings.position = Vector3::zero();
    settings.rotation = settings.rotation.Normalized();
    Build();
    AddToWorld();
}

PhysicsBody::~PhysicsBody()
{
    // Must come before the members are released, as Bullet's world still points at the body. The
    // PhysicsWorld therefore has to outlive its bodies.
    RemoveFromWorld();
}

void PhysicsBody::Build()
{
    // The repaired shape is stored back, so Shape() reports what is simulated rather than what was
    // asked for.
    settings.shape = Checked(settings.shape);
    const PhysicsShape& s = settings.shape;
    std::unique_ptr<btCollisionShape> made;
    switch (s.type)
    {
    case PhysicsShapeType::Box:
        made = std::make_unique<btBoxShape>(ToBt(s.halfExtents));
        break;
    case PhysicsShapeType::Sphere:
        made = std::make_unique<btSphereShape>(s.radius);
        break;
    case PhysicsShapeType::Capsule:
    {
        // With height 2 and radius 0.5 this is 1.
        const float between = s.height - 2 * s.radius; // Bullet counts the height between the caps' centres
        if (s.direction == 0)
            made = std::make_unique<btCapsuleShapeX>(s.radius, between);
        else if (s.direction == 2)
            made = std::make_unique<btCapsuleShapeZ>(s.radius, between);
        else
            made = std::make_unique<btCapsuleShape>(s.radius, between);
        break;
    }
    case PhysicsShapeType::ConvexMesh:
    {
        auto hull = std::make_unique<btConvexHullShape>();
        // Passing false puts off the bounds update, which would otherwise run for every point;
        // recalcLocalAabb does it once afterwards.
        for (const Vector3& p : s.points)
            hull->addPoint(ToBt(p), false);
        // A drawn mesh repeats its corners for every normal and uv seam and has points inside: keep only the
        // hull's own corners, which every contact test walks.
        hull->optimizeConvexHull();
        hull->recalcLocalAabb();
        hull->setMargin(0.001f);
        made = std::move(hull);
        break;
    }
    }
    // Bullet takes a body's origin as its centre of mass and has no offset for a plain shape, so
    // an off-centre shape is wrapped in a compound with one child.
    if (s.center != Vector3::zero())
    {
        auto compound = std::make_unique<btCompoundShape>(false, 1);
        btTransform offset;
        offset.setIdentity();
        offset.setOrigin(ToBt(s.center));
        compound->addChildShape(offset, made.get());
        // A compound does not own its children, so childShape has to keep this one alive as long
        // as the compound uses it.
        childShape = std::move(made);
        shape = std::move(compound);
    }
    else
    {
        childShape.reset();
        shape = std::move(made);
    }

    btTransform start;
    start.setOrigin(ToBt(settings.position));
    start.setRotation(ToBt(settings.rotation));
    // On a rebuild the old body's placement wins over the settings: the simulation moves a body
    // without going through SetPose, so settings.position may be out of date.
    if (body) start = body->getWorldTransform();
    motion = std::make_unique<btDefaultMotionState>(start);
    const bool isDynamic = settings.type == PhysicsBodyType::Dynamic;
    btVector3 inertia(0, 0, 0);
    if (isDynamic) shape->calculateLocalInertia(settings.mass, inertia);
    // Mass 0 is how Bullet marks a body that forces cannot move, hence its use for both static and
    // kinematic bodies.
    btRigidBody::btRigidBodyConstructionInfo info(isDynamic ? settings.mass : 0.0f, motion.get(), shape.get(),
                                                  inertia);
    info.m_friction = settings.friction;
    info.m_restitution = settings.restitution;
    info.m_linearDamping = settings.linearDamping;
    info.m_angularDamping = settings.angularDamping;
    // Read before the next statement destroys the old body, so a dynamic body keeps its linear
    // velocity through a change of shape.
    Vector3 velocity = body ? FromBt(body->getLinearVelocity()) : Vector3::zero();
    body = std::make_unique<btRigidBody>(info);
    body->setUserPointer(this);
    if (isDynamic) body->setLinearVelocity(ToBt(velocity));
    ApplyFlags();
}

void PhysicsBody::ApplyFlags()
{
    // Bullet marks every zero-mass body static when it is built, so that flag has to be cleared
    // before a kinematic body gets its own. Clearing all three also lets SetTrigger(false) undo an
    // earlier true.
    int flags = body->getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT |
                  btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (settings.type == PhysicsBodyType::Kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    if (settings.type == PhysicsBodyType::Static) flags |= btCollisionObject::CF_STATIC_OBJECT;
    if (settings.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    body->setCollisionFlags(flags);
    // Resting bodies keep reporting their contacts every step, so none is ever put to sleep.
    body->forceActivationState(DISABLE_DEACTIVATION);
}

void PhysicsBody::AddToWorld()
{
    // Setters call this freely: a disabled body stays out and picks up its changes when it is
    // enabled again.
    if (isInWorld || !isEnabled) return;
    // The group is a single bit, so layer 3 gives 8; the unsigned shift keeps layer 31 valid.
    // Bullet stores group and mask on adding, so later changes to the layer rules need the body
    // added again.
    const int group = static_cast<int>(1u << settings.layer);
    const int mask = static_cast<int>(world->layers.CollisionMask(settings.layer));
    world->Dynamics().addRigidBody(body.get(), group, mask);
    // Has to follow addRigidBody, which can overwrite the body's gravity with the world's.
    if (settings.type == PhysicsBodyType::Dynamic) ApplyGravity();
    isInWorld = true;
}

void PhysicsBody::RemoveFromWorld()
{
    if (!isInWorld) return;
    world->Dynamics().removeRigidBody(body.get());
    isInWorld = false;
}

Vector3 PhysicsBody::Position() const
{
    return FromBt(body->getWorldTransform().getOrigin());
}

Quaternion PhysicsBody::Rotation() const
{
    return FromBt(body->getWorldTransform().getRotation());
}

void PhysicsBody::SetPose(Vector3 position, Quaternion rotation)
{
    if (!Finite(position))
    {
        Log::Error("PhysicsBody::SetPose: the position is not a finite point");
        return;
    }
    btTransform t;
    t.setOrigin(ToBt(position));
    t.setRotation(ToBt(rotation.Normalized()));
    motion->setWorldTransform(t);
    // A kinematic body gets only its motion state changed. Bullet reads that during the next step
    // and derives a velocity from the distance, so 0.1 units in a 0.02 s step push at 5 units per
    // second. Until then Position() returns the old place.
    if (settings.type != PhysicsBodyType::Kinematic)
    {
        body->setWorldTransform(t);
        // Bullet refreshes motion states from the interpolation transform, so a stale one could
        // bring back the former place.
        body->setInterpolationWorldTransform(t);
        // Queries before the next step must find it where it now is.
        if (isInWorld) world->Dynamics().updateSingleAabb(body.get());
    }
    settings.position = position;
    settings.rotation = rotation.Normalized();
}

Vector3 PhysicsBody::Velocity() const
{
    return FromBt(body->getLinearVelocity());
}

void PhysicsBody::SetVelocity(Vector3 v)
{
    if (!Finite(v))
    {
        Log::Error("PhysicsBody::SetVelocity: the velocity is not finite");
        return;
    }
    if (settings.type == PhysicsBodyType::Dynamic) body->setLinearVelocity(ToBt(v));
}

Vector3 PhysicsBody::AngularVelocity() const
{
    return FromBt(body->getAngularVelocity());
}

void PhysicsBody::SetAngularVelocity(Vector3 v)
{
    if (Finite(v) && settings.type == PhysicsBodyType::Dynamic) body->setAngularVelocity(ToBt(v));
}

void PhysicsBody::AddForce(Vector3 f)
{
    // Forces add up until the next step uses them, so a lasting push has to be applied again for
    // each step.
    if (Finite(f) && settings.type == PhysicsBodyType::Dynamic) body->applyCentralForce(ToBt(f));
}

void PhysicsBody::AddImpulse(Vector3 impulse)
{
    // Changes the velocity at once by impulse over mass: 10 on a mass of 2 adds 5.
    if (Finite(impulse) && settings.type == PhysicsBodyType::Dynamic)
        body->applyCentralImpulse(ToBt(impulse));
}

void PhysicsBody::SetType(PhysicsBodyType type)
{
    if (type == settings.type) return;
    // Leaves the world first because Build destroys the Bullet body it points to.
    RemoveFromWorld();
    settings.type = type;
    Build();
    AddToWorld();
}

void PhysicsBody::SetMass(float mass)
{
    if (!std::isfinite(mass) || mass <= 0)
    {
        Log::Error("PhysicsBody::SetMass: the mass must be above zero");
        return;
    }
    settings.mass = mass;
    // Other types only remember the mass; Build uses it if the body becomes dynamic.
    if (settings.type != PhysicsBodyType::Dynamic) return;
    btVector3 inertia;
    // Inertia depends on mass and shape together, so it is worked out again; otherwise the body
    // would keep turning as if it had its old mass.
    shape->calculateLocalInertia(mass, inertia);
    body->setMassProps(mass, inertia);
    body->updateInertiaTensor();
}

void PhysicsBody::SetUseGravity(bool use)
{
    settings.useGravity = use;
    // Outside the world the setting is just stored, and AddToWorld applies it later.
    if (isInWorld && settings.type == PhysicsBodyType::Dynamic) ApplyGravity();
}

void PhysicsBody::ApplyGravity()
{
    const int others = body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY;
    // The flag keeps Bullet from giving the body the world's gravity when it is added or when that
    // gravity changes; zeroing the body's own gravity stops the pull already set.
    body->setFlags(settings.useGravity ? others : others | BT_DISABLE_WORLD_GRAVITY);
    body->setGravity(settings.useGravity ? ToBt(world->Gravity()) : btVector3(0, 0, 0));
}

void PhysicsBody::SetTrigger(bool isTrigger)
{
    settings.isTrigger = isTrigger;
    ApplyFlags();
}

void PhysicsBody::SetLayer(int layer)
{
    // Unlike the constructor, which falls back to layer 0, a bad number here leaves the current
    // layer in place.
    if (!PhysicsLayers::IsValid(layer))
    {
        Log::Error("PhysicsBody::SetLayer: no layer " + std::to_string(layer));
        return;
    }
    if (layer == settings.layer) return;
    RemoveFromWorld();
    settings.layer = layer;
    AddToWorld();
}

void PhysicsBody::SetShape(const PhysicsShape& s)
{
    RemoveFromWorld();
    settings.shape = s;
    Build();
    AddToWorld();
}

void PhysicsBody::SetEnabled(bool enabled)
{
    if (enabled == isEnabled) return;
    // Set before AddToWorld, which refuses a body that is still marked disabled.
    isEnabled = enabled;
    if (enabled)
        AddToWorld();
    else
    {
        RemoveFromWorld();
        world->Forget(this);
    }
}
} // namespace engine
