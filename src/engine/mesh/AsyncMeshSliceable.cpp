/*
 * Cuts an object by giving the slice system a snapshot of its mesh and the plane in local space,
 * then builds the parts when the result is delivered. A request holds only a weak link to the
 * component, so the object may be destroyed or replaced while the cut is under way.
 */
#include "engine/mesh/AsyncMeshSliceable.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/mesh/SliceSystem.h"

namespace engine
{
REGISTER_COMPONENT(AsyncMeshSliceable)

AsyncMeshSliceable* AsyncMeshSliceable::FindOn(GameObject* hit)
{
    return hit ? hit->GetComponentInParent<AsyncMeshSliceable>() : nullptr;
}

bool AsyncMeshSliceable::SliceAsync(const Plane& worldPlane, int sliceId, Completion done)
{
    MeshGeometry geometry;
    Plane local;
    std::string error;
    if (!Snapshot(worldPlane, geometry, local, error))
    {
        Log::Error(error);
        return false;
    }
    SliceSystem* system = SliceSystem::Instance();
    if (!system)
    {
        Log::Error("No engine to run the slice of " + gameObject()->Path());
        return false;
    }
    // Counted only after both early exits, so a refused request never leaves a pending slice
    // behind.
    ++pending_;
    std::weak_ptr<AsyncMeshSliceable*> alive = self_;
    system->Submit(sliceId, std::move(geometry), local, fillCut,
                   [alive, done = std::move(done)](int id, SliceResult& result)
                   {
                       auto self = alive.lock();
                       // The lock fails once the component is freed; the null pointer covers one
                       // that OnDestroy has run on but that still exists.
                       if (!self || !*self) return; // the object went away meanwhile
                       AsyncMeshSliceable& s = **self;
                       // Lowered before the next check, so dropped results leave the count too.
                       --s.pending_;
                       if (s.isSliced() || s.gameObject()->isDestroyed())
                       {
                           Log::Warning("Slice " + std::to_string(id) + " of " + s.gameObject()->Path() +
                                        " arrived after the object was replaced; dropped");
                           return;
                       }
                       SliceParts parts = s.BuildParts(result);
                       if (done) done(id, parts);
                   });
    return true;
}

void AsyncMeshSliceable::OnDestroy()
{
    *self_ = nullptr;
}

void AsyncMeshSliceable::CopyTo(GameObject& part) const
{
    CopySettings(*part.AddComponent<AsyncMeshSliceable>());
}
} // namespace engine
