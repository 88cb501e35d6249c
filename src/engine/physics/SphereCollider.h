/*
 * A ball-shaped collider that adds a radius to Collider and supplies its shape.
 */
#pragma once

#include "engine/physics/Collider.h"

namespace engine
{
class SphereCollider : public Collider
{
public:
    float radius = 0.5f;
    void Deserialize(ComponentReader& reader) override;

protected:
    PhysicsShape LocalShape() const override;
};
} // namespace engine
