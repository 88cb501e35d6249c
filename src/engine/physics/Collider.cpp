/*
 * Ties a collider's life to the physics system: enabling registers it, disabling only switches its
 * body off, and destroying unregisters it. ScaledShape takes the derived class's LocalShape and
 * applies the transform's world scale to it.
 */
#include "engine/physics/Collider.h"

#include "engine/core/ComponentReader.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"

#include <cmath>

namespace engine
{
namespace
{
PhysicsSystem* System()
{
    return Engine::System<PhysicsSystem>();
}
} // namespace

Collider::~Collider()
{
    // Runs after OnDestroy may already have unregistered this collider, so Unregister must accept
    // a repeated call.
    if (PhysicsSystem* s = System()) s->Unregister(this);
}

Rigidbody* Collider::attachedRigidbody() const
{
    return gameObject() ? gameObject()->GetComponent<Rigidbody>() : nullptr;
}

PhysicsShape Collider::ScaledShape() const
{
    PhysicsShape s = LocalShape();
    const Vector3 k = transform()->lossyScale();
    // Sizes take the absolute scale and positions the signed one: a scale of -2 moves a center at
    // 1 to -2, but turns a half extent of 0.5 into 1.
    const Vector3 a{std::fabs(k.x), std::fabs(k.y), std::fabs(k.z)};
    s.center = Vector3::Scale(s.center, k);
    switch (s.type)
    {
    case PhysicsShapeType::Box:
        s.halfExtents = Vector3::Scale(s.halfExtents, a);
        break;
    case PhysicsShapeType::Sphere:
        // A sphere stays round, so the largest axis wins: scale (1, 3, 2) turns radius 0.5 into
        // 1.5.
        s.radius *= std::max(a.x, std::max(a.y, a.z));
        break;
    case PhysicsShapeType::Capsule:
    {
        // The radius grows with the larger of the two cross axes, the length with the capsule's own axis.
        const float along = s.direction == 0 ? a.x : (s.direction == 2 ? a.z : a.y);
        // For a y capsule under scale (2, 3, 1), radius 0.5 becomes 1 and height 2 becomes 6.
        const float across = s.direction == 0 ? std::max(a.y, a.z)
                                              : (s.direction == 2 ? std::max(a.x, a.y) : std::max(a.x, a.z));
        s.radius *= across;
        s.height *= along;
        break;
    }
    case PhysicsShapeType::ConvexMesh:
        for (Vector3& p : s.points)
            p = Vector3::Scale(p, k);
        break;
    }
    return s;
}

// Built from the unscaled shape, so a change of the transform's scale does not alter the key.
Collider::ShapeKey Collider::Key() const
{
    PhysicsShape s = LocalShape();
    return {s.type, s.center, s.halfExtents, s.radius, s.height, s.direction};
}

void Collider::Deserialize(ComponentReader& r)
{
    r.Read("isTrigger", isTrigger);
    r.Read("center", center);
}

void Collider::OnEnable()
{
    if (PhysicsSystem* s = System())
        s->Register(this);
    else
        Log::Warning("Collider on \"" + gameObject()->name + "\": the engine has no physics system");
}

void Collider::OnDisable()
{
    // The body stays made; the next step takes it out of the world.
    if (body) body->SetEnabled(false);
}

void Collider::OnDestroy()
{
    if (PhysicsSystem* s = System()) s->Unregister(this);
}
} // namespace engine
