#pragma once

#include "engine/mesh/Sliceable.h"

namespace engine
{
/// A sliceable that cuts at once, on the calling thread.
class MeshSliceable : public Sliceable
{
public:
    /// The sliceable on the hit object or the nearest of its parents, or nullptr.
    static MeshSliceable* FindOn(GameObject* hit);

    /// Cuts by a world plane; empty parts (and the object left as it was) when the plane misses it.
    SliceParts Slice(const Plane& worldPlane);

protected:
    void CopyTo(GameObject& part) const override;
};
} // namespace engine
