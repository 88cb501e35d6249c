/*
 * Reads a capsule's radius, height and axis and passes them on as an unscaled local shape;
 * Collider::ScaledShape applies the transform's scale afterwards.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/core/ComponentReader.h"
#include "engine/core/ComponentRegistry.h"

REGISTER_COMPONENT(engine::CapsuleCollider)

namespace engine
{
void CapsuleCollider::Deserialize(ComponentReader& r)
{
    // The base class reads isTrigger and center.
    Collider::Deserialize(r);
    r.Read("radius", radius);
    r.Read("height", height);
    r.Read("direction", direction);
}

PhysicsShape CapsuleCollider::LocalShape() const
{
    PhysicsShape s;
    s.type = PhysicsShapeType::Capsule;
    s.center = center;
    s.radius = radius;
    s.height = height;
    s.direction = direction;
    return s;
}
} // namespace engine
