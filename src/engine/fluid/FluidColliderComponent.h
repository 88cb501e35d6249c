#pragma once

#include "engine/core/Component.h"
#include "engine/fluid/FluidCollider.h"

#include <string>
#include <vector>

namespace engine
{
/// A fluid collider on an object: it follows the object's transform (scale included) every frame, carries
/// the object's tag and points back at the object, so a collision handler can tell what the fluid touched.
class FluidColliderComponent : public Component
{
public:
    FluidColliderShape shape = FluidColliderShape::Box;
    Vector3 size = Vector3::one();   // box
    float radius = 0.5f;             // sphere, capsule
    float height = 2.0f;             // capsule, along local Y, caps included
    std::vector<Vector3> outline;    // cavity: points (x, _, z) in the object's space
    float bottom = 0.0f, top = 1.0f; // cavity walls, in the object's y
    bool isTopClosed = false;

    ~FluidColliderComponent() override;

    FluidCollider& collider() { return collider_; }
    /// Rebuilds the shape at the next step (changed fields and scale are noticed by themselves).
    void MarkShapeChanged() { isShapeStale = true; }

    void Deserialize(ComponentReader& reader) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class FluidSystem;
    struct Built
    {
        FluidColliderShape shape;
        Vector3 size, scale;
        float radius, height, bottom, top;
        bool isTopClosed;
        std::vector<Vector3> outline;
    };
    bool IsBuiltFor(Vector3 scale) const;
    void Follow();
    void Rebuild(Vector3 scale);
    FluidCollider collider_;
    Built built{};
    bool isShapeStale = true;
    bool isRegistered = false;
};
} // namespace engine
