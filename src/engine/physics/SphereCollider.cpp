/*
 * Reads the sphere's radius after the base collider's own values, and describes the sphere as a
 * PhysicsShape from the inherited center and that radius.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/core/ComponentReader.h"
#include "engine/core/ComponentRegistry.h"

REGISTER_COMPONENT(engine::SphereCollider)

namespace engine
{
void SphereCollider::Deserialize(ComponentReader& r)
{
    Collider::Deserialize(r);
    r.Read("radius", radius);
}

PhysicsShape SphereCollider::LocalShape() const
{
    PhysicsShape s;
    s.type = PhysicsShapeType::Sphere;
    s.center = center;
    s.radius = radius;
    return s;
}
} // namespace engine
