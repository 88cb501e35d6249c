#pragma once

#include "engine/core/Component.h"
#include "engine/core/Vector.h"
#include "engine/physics/PhysicsShape.h"

namespace engine
{
class PhysicsBody;
class Rigidbody;

/// A collision shape on an object. It follows the object's transform (scale included) every physics step;
/// with a Rigidbody on the same object it is simulated, and the simulated placement is written back.
class Collider : public Component
{
public:
    bool isTrigger = false;
    /// Offset of the shape in the object's space.
    Vector3 center;

    ~Collider() override;

    /// The rigid body on the same object, if any.
    Rigidbody* attachedRigidbody() const;
    /// The body in the physics world (nullptr while the collider is off or no physics system runs).
    PhysicsBody* Body() const { return body; }
    /// The shape as simulated: sizes times the object's scale.
    PhysicsShape ScaledShape() const;
    /// Asks for the shape to be rebuilt at the next step (after changing its sizes or its mesh).
    void MarkShapeChanged() { isShapeStale = true; }

    void Deserialize(ComponentReader& reader) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    /// The shape in the object's unscaled space.
    virtual PhysicsShape LocalShape() const = 0;
    /// The sizes that define the shape, compared every step to notice changed fields.
    struct ShapeKey
    {
        PhysicsShapeType type = PhysicsShapeType::Box;
        Vector3 center, halfExtents;
        float radius = 0, height = 0;
        int direction = 0;
        bool operator==(const ShapeKey&) const = default;
    };
    virtual ShapeKey Key() const;

private:
    friend class PhysicsSystem;
    PhysicsBody* body = nullptr;
    ShapeKey builtKey;
    Vector3 builtScale{0, 0, 0};
    bool isShapeStale = true;
    unsigned placedVersion = ~0u; // the transform version the body was last placed from
};
} // namespace engine
