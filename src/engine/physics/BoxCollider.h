/*
 * Describes a box by its full edge lengths, before the transform's scale applies.
 */
#pragma once

#include "engine/physics/Collider.h"

namespace engine
{
class BoxCollider : public Collider
{
public:
    Vector3 size = Vector3::one();
    void Deserialize(ComponentReader& reader) override;

protected:
    PhysicsShape LocalShape() const override;
};
} // namespace engine
