#pragma once

#include "engine/core/EngineSystem.h"
#include "engine/mesh/MeshSlicer.h"

namespace engine
{
class Engine;

/// Runs the asynchronous slices: jobs go to worker threads and their results are delivered on the main
/// thread once a frame, before the components' updates, in the order they were asked for.
class SliceSystem : public EngineSystem
{
public:
    /// The running engine's slice system, added to it on first use.
    static SliceSystem* Instance();
    static SliceSystem* Install(Engine& engine);

    void Submit(int sliceId, MeshGeometry mesh, Plane plane, bool fillCut, SliceJobs::Done done);
    void Update(float deltaTime) override;
    /// Waits for every job and delivers them (tests, and scene teardown).
    void Drain() { jobs_.Drain(); }
    /// Waits for every job without delivering: the next frame delivers them all (tests).
    void Wait() { jobs_.Wait(); }
    size_t Pending() const { return jobs_.Pending(); }

private:
    SliceJobs jobs_;
};
} // namespace engine
