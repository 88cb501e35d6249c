/*
 * Reads a box's full size and describes it to the physics code as an unscaled local shape.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/core/ComponentReader.h"
#include "engine/core/ComponentRegistry.h"

REGISTER_COMPONENT(engine::BoxCollider)

namespace engine
{
void BoxCollider::Deserialize(ComponentReader& r)
{
    Collider::Deserialize(r);
    r.Read("size", size);
}

PhysicsShape BoxCollider::LocalShape() const
{
    PhysicsShape s;
    s.type = PhysicsShapeType::Box;
    s.center = center;
    // A size of 2 reaches 1 each way.
    s.halfExtents = size * 0.5f;
    return s;
}
} // namespace engine
