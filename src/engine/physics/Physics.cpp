/*
 * Gives static access to the physics world of the running engine. A call looks up the physics
 * system, passes the request to its world or layer table, and turns the bodies in the answer back
 * into colliders. The ray and sphere queries sync the colliders first, so objects moved since the
 * last step are found where they are now. Without a physics system the getters and queries return
 * a fallback such as no hit, -1 or an empty mask, and the setters do nothing.
 */
#include "engine/physics/Physics.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine
{
namespace
{
PhysicsSystem* System()
{
    PhysicsSystem* s = Engine::System<PhysicsSystem>();
    if (!s)
    {
        // The flag lasts for the whole run, so code that queries every frame does not flood the
        // log.
        static bool isLogged = false;
        if (!isLogged) Log::Error("Physics: the engine has no physics system");
        isLogged = true;
    }
    return s;
}

RaycastHit ToHit(const PhysicsRaycastHit& h)
{
    RaycastHit out;
    out.collider = PhysicsSystem::ColliderOf(h.body);
    // A body without user data has no collider, and the hit then carries the geometry alone.
    out.rigidbody = out.collider ? out.collider->attachedRigidbody() : nullptr;
    out.transform = out.collider ? out.collider->transform() : nullptr;
    out.point = h.point;
    out.normal = h.normal;
    out.distance = h.distance;
    return out;
}
} // namespace

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
                      uint32_t layerMask)
{
    PhysicsSystem* s = System();
    if (!s) return false;
    s->SyncTransforms();
    PhysicsRaycastHit h;
    // On a miss the caller's hit keeps its old value.
    if (!s->world.Raycast(origin, direction, maxDistance, layerMask, h)) return false;
    hit = ToHit(h);
    return true;
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, uint32_t layerMask)
{
    return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, uint32_t layerMask)
{
    std::vector<RaycastHit> out;
    PhysicsSystem* s = System();
    if (!s) return out;
    s->SyncTransforms();
    for (const PhysicsRaycastHit& h : s->world.RaycastAll(ray.origin, ray.direction, maxDistance, layerMask))
        out.push_back(ToHit(h));
    return out;
}

std::vector<Collider*> Physics::OverlapSphere(Vector3 center, float radius, uint32_t layerMask)
{
    std::vector<Collider*> out;
    PhysicsSystem* s = System();
    if (!s) return out;
    s->SyncTransforms();
    for (PhysicsBody* b : s->world.OverlapSphere(center, radius, layerMask))
        if (Collider* c = PhysicsSystem::ColliderOf(b)) out.push_back(c);
    return out;
}

int Physics::NameToLayer(std::string_view name)
{
    PhysicsSystem* s = System();
    return s ? s->world.layers.NameToLayer(name) : -1;
}

uint32_t Physics::GetMask(std::initializer_list<std::string_view> names)
{
    PhysicsSystem* s = System();
    return s ? s->world.layers.GetMask(names) : 0u;
}

void Physics::SetLayerName(int layer, std::string_view name)
{
    if (PhysicsSystem* s = System()) s->world.layers.SetName(layer, name);
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore)
{
    if (PhysicsSystem* s = System())
    {
        s->world.layers.IgnoreCollision(a, b, ignore);
        // Bodies get their collision mask when they are added to the world, so those already in it
        // have to be refreshed after the table changes.
        s->world.RefreshLayers();
    }
}

Vector3 Physics::gravity()
{
    PhysicsSystem* s = System();
    return s ? s->world.Gravity() : Vector3{0, -9.81f, 0};
}

void Physics::SetGravity(Vector3 g)
{
    if (PhysicsSystem* s = System()) s->world.SetGravity(g);
}
} // namespace engine
