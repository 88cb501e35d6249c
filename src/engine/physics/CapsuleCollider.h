#pragma once

#include "engine/physics/Collider.h"

namespace engine
{
class CapsuleCollider : public Collider
{
public:
    float radius = 0.5f;
    /// Full length, caps included.
    float height = 2.0f;
    /// Axis: 0 x, 1 y, 2 z.
    int direction = 1;
    void Deserialize(ComponentReader& reader) override;

protected:
    PhysicsShape LocalShape() const override;
};
} // namespace engine
