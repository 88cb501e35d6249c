#pragma once

#include "engine/mesh/MeshGeometry.h"

#include <functional>
#include <future>
#include <vector>

namespace engine
{
struct Plane
{
    Vector3 normal{0, 1, 0};
    float distance = 0; // plane: dot(normal, p) = distance

    static Plane FromPointNormal(Vector3 point, Vector3 normal)
    {
        Vector3 n = normal.Normalized();
        return {n, Vector3::Dot(n, point)};
    }
    float SignedDistance(Vector3 p) const { return Vector3::Dot(normal, p) - distance; }
};

struct SliceResult
{
    bool cut = false;      // false: the plane missed; the mesh stays whole and both parts are empty
    MeshGeometry positive; // the part on the side the normal points to
    MeshGeometry negative;
};

/// Cuts a mesh in two by a plane. Each part keeps the original sub-meshes and, when the cut is filled,
/// gets one more sub-mesh (the last) holding the cut face, so it can take a material of its own.
class MeshSlicer
{
public:
    static SliceResult Slice(const MeshGeometry& mesh, const Plane& plane, bool fillCut = true);
};

/// Slices off the main thread: jobs run on worker threads and their completions are delivered by
/// Poll (called once a frame on the main thread), in the order they were submitted.
class SliceJobs
{
public:
    using Done = std::function<void(int sliceId, SliceResult& result)>;
    void Submit(int sliceId, MeshGeometry mesh, Plane plane, bool fillCut, Done done);
    /// Delivers the finished jobs at the head of the queue; returns how many were delivered.
    int Poll();
    /// Waits for every job and delivers them all.
    void Drain();
    /// Waits until every job has finished, delivering none (the next Poll delivers them all).
    void Wait();
    size_t Pending() const { return jobs_.size(); }

private:
    struct Job
    {
        int id;
        std::future<SliceResult> result;
        Done done;
    };
    std::vector<Job> jobs_;
};
} // namespace engine
