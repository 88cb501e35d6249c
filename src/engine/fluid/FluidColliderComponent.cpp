/*
 * Ties a game object to a fluid collider, turning serialized settings and the object's transform
 * into the collider's shape and pose. Follow does the regular work: it rebuilds the shape only
 * when a setting or the scale differs from the last build, then copies pose, enabled state and
 * tag. Registration with the fluid system happens once, on the first enabling that finds one, and
 * lasts until destruction; disabling only switches the collider off.
 */
#include "engine/fluid/FluidColliderComponent.h"

#include "engine/core/ComponentReader.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/fluid/FluidSystem.h"

#include <cmath>

REGISTER_COMPONENT(engine::FluidColliderComponent)

namespace engine
{
FluidColliderComponent::~FluidColliderComponent()
{
    // Does nothing if OnDestroy already ran, because isRegistered is false by then.
    OnDestroy();
}

void FluidColliderComponent::Deserialize(ComponentReader& r)
{
    std::string kind;
    // An unknown name is logged and leaves the earlier shape in place.
    if (r.Read("shape", kind))
    {
        if (kind == "Box")
            shape = FluidColliderShape::Box;
        else if (kind == "Sphere")
            shape = FluidColliderShape::Sphere;
        else if (kind == "Capsule")
            shape = FluidColliderShape::Capsule;
        else if (kind == "Cavity")
            shape = FluidColliderShape::Cavity;
        else
            Log::Error("FluidColliderComponent: no shape \"" + kind + "\" (Box, Sphere, Capsule or Cavity)");
    }
    r.Read("size", size);
    r.Read("radius", radius);
    r.Read("height", height);
    r.Read("outline", outline);
    r.Read("bottom", bottom);
    r.Read("top", top);
    r.Read("isTopClosed", isTopClosed);
    isShapeStale = true;
}

void FluidColliderComponent::Rebuild(Vector3 scale)
{
    const Vector3 a{std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)};
    switch (shape)
    {
    case FluidColliderShape::Box:
        collider_.SetBox(Vector3::Scale(size, a) * 0.5f);
        break;
    case FluidColliderShape::Sphere:
        // A sphere cannot stretch, so the largest axis sets its size: radius 0.5 under scale (1,
        // 2, -3) becomes 1.5.
        collider_.SetSphere(radius * std::max(a.x, std::max(a.y, a.z)));
        break;
    case FluidColliderShape::Capsule:
        collider_.SetCapsule(radius * std::max(a.x, a.z), height * a.y);
        break;
    case FluidColliderShape::Cavity:
    {
        std::vector<Vector2> points;
        points.reserve(outline.size());
        for (const Vector3& p : outline)
            points.push_back({p.x * scale.x, p.z * scale.z});
        float lo = bottom * scale.y, hi = top * scale.y;
        // A negative y scale turns the cavity over: bottom 0 and top 1 at scale -2 give 0 and -2,
        // and SetCavity demands the lower value first.
        if (lo > hi) std::swap(lo, hi);
        collider_.SetCavity(points, lo, hi, isTopClosed);
        break;
    }
    }
    // Recorded even when the collider refused the shape, so an outline of two points logs its
    // error once and not at each Follow.
    built = {shape, size, scale, radius, height, bottom, top, isTopClosed, outline};
    isShapeStale = false;
}

bool FluidColliderComponent::IsBuiltFor(Vector3 scale) const
{
    // Field by field, so that the check each frame copies nothing.
    return built.shape == shape && built.size == size && built.scale == scale && built.radius == radius &&
           built.height == height && built.bottom == bottom && built.top == top &&
           built.isTopClosed == isTopClosed && built.outline == outline;
}

void FluidColliderComponent::Follow()
{
    Transform* t = transform();
    const Vector3 scale = t->lossyScale();
    // Baking a cavity is costly, so moving or turning the object alone must not trigger it; only
    // the scale enters the comparison.
    if (isShapeStale || !IsBuiltFor(scale)) Rebuild(scale);
    collider_.position = t->position();
    collider_.rotation = t->rotation();
    collider_.isEnabled = isActiveAndEnabled();
    collider_.tag = gameObject()->tag;
    collider_.userData = gameObject();
}

void FluidColliderComponent::OnEnable()
{
    // OnDisable leaves the registration standing, so enabling again must not register a second
    // time.
    if (isRegistered) return;
    if (FluidSystem* s = Engine::System<FluidSystem>())
    {
        s->Register(this);
        isRegistered = true;
    }
    else
        Log::Warning("FluidColliderComponent on \"" + gameObject()->name +
                     "\": the engine has no fluid system");
}

void FluidColliderComponent::OnDisable()
{
    // Stays with the solvers, switched off: a collider switched back on keeps sweeping particles from
    // where it was last.
    collider_.isEnabled = false;
}

void FluidColliderComponent::OnDestroy()
{
    if (!isRegistered) return;
    // The fluid system may already be gone when the component is destroyed, and then there is
    // nothing to leave.
    if (FluidSystem* s = Engine::System<FluidSystem>()) s->Unregister(this);
    isRegistered = false;
}
} // namespace engine
