#pragma once

#include "engine/mesh/Sliceable.h"

#include <functional>
#include <memory>

namespace engine
{
/// A sliceable that cuts on a worker thread: the mesh and plane are taken when asked, the parts are built on
/// the main thread when the slice system delivers the result (the frame after it is ready at the earliest).
/// A slice of an object destroyed meanwhile is dropped without its completion.
class AsyncMeshSliceable : public Sliceable
{
public:
    using Completion = std::function<void(int sliceId, SliceParts parts)>;

    static AsyncMeshSliceable* FindOn(GameObject* hit);

    /// Starts a cut by a world plane; false when there is nothing to cut. The completion (optional) gets the
    /// slice id and the parts (empty when the plane missed).
    bool SliceAsync(const Plane& worldPlane, int sliceId, Completion done = {});
    int pendingSlices() const { return pending_; }

    void OnDestroy() override;

protected:
    void CopyTo(GameObject& part) const override;

private:
    std::shared_ptr<AsyncMeshSliceable*> self_ = std::make_shared<AsyncMeshSliceable*>(this);
    int pending_ = 0;
};
} // namespace engine
