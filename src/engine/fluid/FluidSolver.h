#pragma once

#include "engine/core/Quaternion.h"
#include "engine/core/Vector.h"
#include "engine/fluid/FluidActor.h"
#include "engine/fluid/FluidCollider.h"
#include "engine/fluid/FluidContact.h"
#include "engine/fluid/FluidKernels.h"
#include "engine/fluid/FluidMaterial.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine
{
class FluidWorkerPool;

/// A position-based fluid: every sub-step predicts the particles under gravity, finds their neighbours
/// through a spatial hash, then a fixed number of Jacobi iterations pushes each particle's density back to
/// rest while colliders keep them out (or in, for cavities); velocities follow from the positions and are
/// smoothed by the viscosity. The same inputs give the same particles, on any number of threads.
class FluidSolver
{
    friend class FluidActor;

public:
    using CollisionHandler =
        std::function<void(FluidSolver& sender, const std::vector<FluidContact>& contacts)>;

    Vector3 gravity{0.0f, -9.81f, 0.0f};
    /// A disabled solver keeps its particles where they are and raises no events.
    bool isEnabled = true;

    FluidSolver();
    ~FluidSolver();
    FluidSolver(const FluidSolver&) = delete;
    FluidSolver& operator=(const FluidSolver&) = delete;

    /// Fraction of the particles' velocity lost per second, in [0, 1].
    float Damping() const { return damping; }
    void SetDamping(float fraction);
    /// Sub-steps per Step (at least 1) and density iterations per sub-step (at least 1).
    int SubSteps() const { return subSteps; }
    void SetSubSteps(int count);
    int Iterations() const { return iterations; }
    void SetIterations(int count);
    /// Particles whose surface lies within this gap of a collider are reported as contacts.
    float ContactOffset() const { return contactOffset; }
    void SetContactOffset(float gap);
    /// Threads used by Step, the calling one included.
    int ThreadCount() const;
    void SetThreadCount(int count);

    /// The eight-lane inner loops are used where the processor has them; tests can ask for the portable ones.
    void UseWideKernels(bool use);
    bool IsUsingWideKernels() const { return isWide; }

    /// Radius shared by the solver's particles: that of the first actor's material (0 while there is none).
    float ParticleRadius() const { return radius; }

    FluidActor* CreateActor(const FluidMaterial& material, int budget);
    /// The actor stops taking part at once and is freed at the next step.
    void DestroyActor(FluidActor* actor);
    const std::vector<std::unique_ptr<FluidActor>>& Actors() const { return actors; }
    int ActiveParticleCount() const;

    /// Colliders are owned by the caller, who removes them before destroying them.
    void AddCollider(FluidCollider* collider);
    void RemoveCollider(FluidCollider* collider);
    int ColliderCount() const { return static_cast<int>(colliders.size()); }

    /// Raised at the end of every step that has handlers, with the contacts at the step's final positions.
    int AddCollisionHandler(CollisionHandler handler);
    void RemoveCollisionHandler(int id);
    const std::vector<FluidContact>& Contacts() const { return contacts; }

    /// Advances the simulation by dt seconds (one frame): emission, sub-steps, contacts, event.
    void Step(float dt);

private:
    struct ColliderEntry
    {
        FluidCollider* collider;
        Vector3 lastPosition;
        Quaternion lastRotation;
    };
    struct Handler
    {
        int id;
        CollisionHandler fn;
        bool isRemoved;
    };
    // Row-major rotation, cheaper to apply per particle than a quaternion.
    struct Rotation3
    {
        float m[9];
        Vector3 operator*(Vector3 v) const
        {
            return {m[0] * v.x + m[1] * v.y + m[2] * v.z, m[3] * v.x + m[4] * v.y + m[5] * v.z,
                    m[6] * v.x + m[7] * v.y + m[8] * v.z};
        }
    };
    // A collider's placement over one sub-step, prepared once for all particles.
    struct ColliderPose
    {
        const FluidCollider* collider;
        Vector3 startPosition, endPosition;
        Rotation3 startRotation, startInverse, endRotation, endInverse;
        Vector3 boundsMin, boundsMax; // world, start and end united, grown by the particle radius
        float motion;                 // how far any point of its box moves during the sub-step
        int cavity;                   // index among the cavities, or -1 for a solid
        bool isResting;               // the same pose at both ends
        uint32_t shape;               // the collider's shape id then
    };
    // Which side of a cavity's walls a particle started the sub-step on, and how far it may move before the
    // walls could matter.
    // Where a particle last looked up a cavity's outline, kept while it stays close: within reach2 of (x, z)
    // the distance is exactly d + (gradX, gradZ) . offset (see FluidCollider::OutlineDistance).
    struct OutlineSample
    {
        float x, z, d, gradX, gradZ, reach2;
        uint32_t shape; // the cavity's shape id, 0 for none
    };
    struct StartSide
    {
        uint8_t region;
        float wallSlack;  // to the outline
        float floorSlack; // to the floor (and the lid)
    };

    // A particle's walls as last set up, kept while the colliders rest where they were and it moves less
    // than the margins: its start and predicted positions then, how far either may move before the sides
    // or planes could differ, and the cavities' sides as found there.
    struct WallCache
    {
        float ox, oy, oz, px, py, pz;
        float startMargin, endMargin;
        bool isValid;
    };

    static Rotation3 ToMatrix(Quaternion q);
    /// Whether this sub-step's colliders are all resting cavities, placed as in the last sub-step.
    bool ArePosesKept();
    void SetRadius(float r);
    void RemoveDestroyedActors();
    void Emit(FluidActor& actor, float dt);
    void EmitLayer(FluidActor& actor, float offset);
    void PrepareColliders(float t0, float t1);
    /// Returns whether the particles were re-sorted (and must be searched again).
    bool Gather(float dt);
    /// New lists for the few particles that drifted too far, keeping everyone else's; false when too many
    /// moved or a list would overflow, and a full search is due.
    bool RefreshDrifted();
    bool AddToList(uint32_t i, uint32_t j);
    void SetGhost();
    void OnLayoutChanged() { ++layoutVersion; }
    FluidKernels::View KernelView();
    void PrepareWalls(int i);
    /// A cavity's outline distance and gradient at a local (x, z) for particle i, from its kept sample where
    /// that is exact or within the skin; slop bounds the error.
    float OutlineAt(int i, const FluidCollider& c, float x, float z, float& gradX, float& gradZ, float skin,
                    float& slop);
    void ProjectOnWalls(int i, float& x, float& y, float& z) const;
    void Collide(int i, float& x, float& y, float& z);
    /// Returns how many colliders moved the particle.
    int CollideOnce(int i, float& x, float& y, float& z);
    /// From the last iteration's output (before it becomes the positions).
    void UpdateVelocities(int begin, int end, float invDt);
    /// Hands the particles at the given positions, with their velocities and densities, to their actors.
    void Scatter(const float* x, const float* y, const float* z);
    void CollectContacts();
    void Reserve(int count);

    // Settings.
    float damping = 0.0f;
    int subSteps = 3;
    int iterations = 2;
    float contactOffset = 0.0f;
    float radius = 0.0f;

    // Kernel constants, from the radius.
    float h = 0, h2 = 0, spacing = 0;
    float invLatticeSum = 0; // 1 / sum of the density kernel over a resting lattice, self included
    float selfWeight = 0;    // density kernel at distance 0
    float gradScale = 0;     // spiky gradient scale in units of the normalised density
    float relaxation = 0;    // keeps lambda bounded for lonely particles
    static constexpr int wallSamples = 64;
    float wallDensity[wallSamples] = {}; // what a resting lattice behind a wall adds, by distance to it
    float wallGradient[wallSamples] = {};
    float wallStart = 0, wallStep = 1;
    float cornerDensity[FluidKernels::cornerSamples * FluidKernels::cornerSamples] = {};
    float cornerGradient[FluidKernels::cornerSamples * FluidKernels::cornerSamples] = {};
    float cornerStep = 1;

    std::vector<std::unique_ptr<FluidActor>> actors;
    std::vector<ColliderEntry> colliders;
    std::vector<ColliderPose> poses;
    int cavityCount = 0;
    std::vector<Handler> handlers;
    std::vector<Handler> addedWhileRaising; // joined once the event is over
    bool isRaising = false;
    int nextHandlerId = 1;
    std::vector<FluidContact> contacts;
    std::unique_ptr<FluidWorkerPool> pool;
    bool isWide = false;

    // Working set of one sub-step: the live particles of all actors sorted by grid cell, plus one far-away
    // ghost that pads neighbour lists. Sized only when the particle count grows: a step allocates nothing.
    int count = 0;
    int capacity = 0;
    std::vector<float> px, py, pz; // predicted positions, double-buffered with qx..
    std::vector<float> qx, qy, qz;
    std::vector<float> p4, q4;     // the same, four floats per particle: one load per neighbour
    std::vector<float> v4;         // velocities from the positions, before smoothing
    std::vector<float> ox, oy, oz; // positions at the start of the sub-step
    std::vector<float> vx, vy, vz;
    std::vector<float> lambda, density, viscosity;
    std::vector<int> cellOf;
    std::vector<uint32_t> sourceActor, sourceIndex;
    std::vector<StartSide> startSides; // per particle and cavity
    std::vector<float> walls;          // two planes per particle, see FluidKernels::View
    std::vector<WallCache> wallCaches;
    std::vector<StartSide> cachedSides; // per particle and cavity, as found where its cache was made
    std::vector<ColliderPose> keptPoses;
    bool areWallsKept = false;      // this sub-step may use the caches
    bool areWallsCacheable = false; // and may make them
    std::vector<float> wallPush;
    // One outline sample per particle, carried along when they are re-sorted: each one's slot among all the
    // actors' particles, and where each slot was in the last order.
    std::vector<OutlineSample> outlineSamples, sortedSamples;
    std::vector<uint32_t> sampleSlot;
    std::vector<int> slotToSorted;
    std::vector<uint32_t> neighbours; // fixed slots per particle, padded to groups of eight
    std::vector<float> pairs;         // kernel gradients per neighbour slot, reused by the position pass
    std::vector<uint16_t> neighbourCount;
    // Where the particles were at the last search: a resting fluid keeps its lists for several sub-steps.
    std::vector<float> builtX, builtY, builtZ;
    bool areListsKept = false;
    // Particles given lists of their own since the last sort: the grid no longer holds them where they are.
    std::vector<uint32_t> displaced, drifted;
    std::vector<uint8_t> isDisplaced;
    uint64_t layoutVersion = 0, builtVersion = 0;
    // Uniform grid of kernel-sized cells over the particles' box; stray particles clamp into its border
    // cells, which keeps every neighbour within the adjacent cells.
    std::vector<int> cellStart;
    int gridX = 0, gridY = 0, gridZ = 0;
    Vector3 gridOrigin;
    // Gathered, not yet sorted.
    std::vector<float> gx, gy, gz, gox, goy, goz;
    std::vector<uint32_t> gCell, gActor, gIndex;
    std::vector<float> actorViscosity;
    std::vector<float> actorKeep;        // share of its velocity an actor's particle keeps over the sub-step
    std::vector<uint32_t> actorSlotBase; // first outline sample slot of each actor's particles
    std::vector<Vector3> actorGravity;   // per sub-step
    // The solver's particles are newer than the actors' (between the sub-steps of a step).
    bool isActorStale = false;
};
} // namespace engine
