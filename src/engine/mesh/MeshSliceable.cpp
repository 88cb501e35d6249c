/*
 * Cuts an object's mesh on the calling thread and returns the two new objects. Slice takes the
 * mesh and local plane from Snapshot, runs MeshSlicer on them and lets BuildParts make the parts;
 * CopyTo gives each part a MeshSliceable with the same settings.
 */
#include "engine/mesh/MeshSliceable.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine
{
REGISTER_COMPONENT(MeshSliceable)

MeshSliceable* MeshSliceable::FindOn(GameObject* hit)
{
    return hit ? hit->GetComponentInParent<MeshSliceable>() : nullptr;
}

SliceParts MeshSliceable::Slice(const Plane& worldPlane)
{
    // An object is cut once; later calls return empty parts.
    if (isSliced())
    {
        Log::Warning("MeshSliceable on " + gameObject()->Path() +
                     " was already cut; its parts take further cuts");
        return {};
    }
    MeshGeometry geometry;
    Plane local;
    std::string error;
    if (!Snapshot(worldPlane, geometry, local, error))
    {
        Log::Error(error);
        return {};
    }
    SliceResult result = MeshSlicer::Slice(geometry, local, fillCut);
    return BuildParts(result);
}

void MeshSliceable::CopyTo(GameObject& part) const
{
    CopySettings(*part.AddComponent<MeshSliceable>());
}
} // namespace engine
