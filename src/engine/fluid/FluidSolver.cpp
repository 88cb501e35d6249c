#include "engine/fluid/FluidSolver.h"

#include "engine/core/Log.h"
#include "engine/fluid/FluidKernels.h"
#include "engine/fluid/FluidWorkerPool.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

namespace engine
{
namespace
{
using FluidKernels::maxNeighbours;
constexpr float ghostPosition = 1.0e7f;
enum : uint8_t
{
    regionFar,
    regionInside,
    regionAbove,
    regionBelow,
    regionOutside
};
constexpr float goldenAngle = 2.39996323f;
// Neighbour lists are kept from one sub-step to the next while no particle has moved this far (in kernel
// radii) since they were made: the pairs they miss are then at the kernel's edge, where it is all but zero.
constexpr float reuseDrift = 0.1f;
// Lambda's softening relative to a resting particle's constraint gradient: large enough to keep a particle
// with few neighbours from jumping, small enough to leave the bulk nearly incompressible.
constexpr float relaxationFactor = 0.05f;
// How far (in particle radii) a particle may move from where it last looked up a cavity's outline before the
// walls' planes for its density are looked up again.
constexpr float wallSkin = 0.1f;

// Keeps a particle's nearest walls, nearest first (planes[4k + 3] holds distances while they are gathered);
// farther than reach a wall adds nothing.
inline void AddWallCandidate(float* planes, Vector3 n, float d, float reach)
{
    if (!(d < reach)) return;
    for (ptrdiff_t k = 0; k < FluidKernels::wallPlanes; ++k)
    {
        float* slot = planes + 4 * k;
        if (!(d < slot[3])) continue;
        for (ptrdiff_t m = FluidKernels::wallPlanes - 1; m > k; --m)
            std::copy(planes + 4 * (m - 1), planes + 4 * m, planes + 4 * m);
        slot[0] = n.x, slot[1] = n.y, slot[2] = n.z, slot[3] = d;
        return;
    }
}

Vector3 LerpPosition(Vector3 a, Vector3 b, float t)
{
    return a + (b - a) * t;
}
Quaternion LerpRotation(Quaternion a, Quaternion b, float t)
{
    if (t <= 0) return a;
    if (t >= 1) return b;
    return Quaternion::Slerp(a, b, t).Normalized();
}
} // namespace

FluidSolver::Rotation3 FluidSolver::ToMatrix(Quaternion q)
{
    const float x = q.x, y = q.y, z = q.z, w = q.w;
    return {{1 - 2 * (y * y + z * z), 2 * (x * y - w * z), 2 * (x * z + w * y), 2 * (x * y + w * z),
             1 - 2 * (x * x + z * z), 2 * (y * z - w * x), 2 * (x * z - w * y), 2 * (y * z + w * x),
             1 - 2 * (x * x + y * y)}};
}

FluidSolver::FluidSolver() : pool(std::make_unique<FluidWorkerPool>(1)), isWide(FluidKernels::HasWide()) {}

void FluidSolver::UseWideKernels(bool use)
{
    isWide = use && FluidKernels::HasWide();
}

FluidKernels::View FluidSolver::KernelView()
{
    FluidKernels::View v;
    v.px = px.data(), v.py = py.data(), v.pz = pz.data();
    v.p4 = p4.data();
    v.qx = qx.data(), v.qy = qy.data(), v.qz = qz.data();
    v.lambda = lambda.data();
    v.density = density.data();
    v.neighbours = neighbours.data();
    v.neighbourCount = neighbourCount.data();
    v.pairs = pairs.data();
    v.cellSize = h;
    v.searchRadius2 = h2;
    v.cellStart = cellStart.data();
    v.cellOf = cellOf.data();
    v.gridX = gridX, v.gridY = gridY, v.gridZ = gridZ;
    v.originX = gridOrigin.x, v.originY = gridOrigin.y, v.originZ = gridOrigin.z;
    v.walls = poses.empty() ? nullptr : walls.data();
    v.wallDensity = wallDensity;
    v.wallGradient = wallGradient;
    v.wallStart = wallStart;
    v.wallInvStep = 1.0f / wallStep;
    v.wallSamples = wallSamples;
    v.wallPush = wallPush.data();
    v.cornerDensity = cornerDensity;
    v.cornerGradient = cornerGradient;
    v.cornerInvStep = 1.0f / cornerStep;
    v.v4 = v4.data();
    v.viscosity = viscosity.data();
    v.vx = vx.data(), v.vy = vy.data(), v.vz = vz.data();
    v.count = count;
    v.isProjectingOnWalls = false;
    v.radius = radius;
    v.q4 = q4.data();
    v.h = h, v.h2 = h2;
    v.selfWeight = selfWeight, v.invLatticeSum = invLatticeSum, v.gradScale = gradScale,
    v.relaxation = relaxation;
    return v;
}

FluidSolver::~FluidSolver() = default;

void FluidSolver::SetDamping(float fraction)
{
    if (!std::isfinite(fraction) || fraction < 0 || fraction > 1)
    {
        Log::Error("FluidSolver: damping must lie in [0, 1]");
        fraction = std::isfinite(fraction) ? Maths::Clamp01(fraction) : 0.0f;
    }
    damping = fraction;
}

void FluidSolver::SetSubSteps(int n)
{
    if (n < 1)
    {
        Log::Error("FluidSolver: at least one sub-step is needed (" + std::to_string(n) + ")");
        n = 1;
    }
    subSteps = n;
}

void FluidSolver::SetIterations(int n)
{
    if (n < 1)
    {
        Log::Error("FluidSolver: at least one density iteration is needed (" + std::to_string(n) + ")");
        n = 1;
    }
    iterations = n;
}

void FluidSolver::SetContactOffset(float gap)
{
    if (!std::isfinite(gap) || gap < 0)
    {
        Log::Error("FluidSolver: the contact offset must be a distance of zero or more");
        gap = 0;
    }
    contactOffset = gap;
}

int FluidSolver::ThreadCount() const
{
    return pool->ThreadCount();
}

void FluidSolver::SetThreadCount(int n)
{
    n = std::clamp(n, 1, 64);
    if (n != pool->ThreadCount()) pool = std::make_unique<FluidWorkerPool>(n);
}

void FluidSolver::SetRadius(float r)
{
    // The wall tables below loop until a layer passes the kernel's reach, which never happens once 16 r^2
    // overflows; actors check their material, and this keeps the solver safe on its own.
    if (!(r >= FluidMaterial::kMinParticleRadius && r <= FluidMaterial::kMaxParticleRadius))
    {
        float kept = std::isfinite(r)
                         ? std::clamp(r, FluidMaterial::kMinParticleRadius, FluidMaterial::kMaxParticleRadius)
                         : FluidMaterial{}.particleRadius;
        Log::Error("FluidSolver: particle radius " + std::to_string(r) + " is out of range; using " +
                   std::to_string(kept));
        r = kept;
    }
    radius = r;
    spacing = 2 * r;
    h = 2 * spacing;
    h2 = h * h;
    // Sums over a resting cubic lattice of the spacing, which is what "rest density" means here.
    double sum = 0, grad2 = 0;
    for (int a = -2; a <= 2; ++a)
        for (int b = -2; b <= 2; ++b)
            for (int c = -2; c <= 2; ++c)
            {
                double d2 = (a * a + b * b + c * c) * double(spacing) * spacing;
                if (d2 >= double(h2)) continue;
                double w = double(h2) - d2;
                sum += w * w * w;
                if (a || b || c)
                {
                    double hr = h - std::sqrt(d2);
                    grad2 += hr * hr * hr * hr;
                }
            }
    invLatticeSum = static_cast<float>(1.0 / sum);
    selfWeight = h2 * h2 * h2;
    // The spiky gradient expressed against the poly6-normalised density (45 * 64 / 315 = 9.142857).
    gradScale = static_cast<float>(9.142857142857143 * double(h) * h * h / sum);
    relaxation = static_cast<float>(relaxationFactor * double(gradScale) * gradScale * grad2);

    // A wall stands for the fluid lattice continued behind it: layers of resting particles, the first one
    // radius deep inside the surface. Tabled by the distance from a particle's centre to the surface.
    wallStart = -r;
    wallStep = h / (wallSamples - 1);
    for (int k = 0; k < wallSamples; ++k)
    {
        double d = wallStart + k * double(wallStep), dens = 0, grad = 0;
        for (int layer = 0;; ++layer)
        {
            double zk = d + r + layer * double(spacing);
            if (zk >= h) break;
            for (int a = -2; a <= 2; ++a)
                for (int b = -2; b <= 2; ++b)
                {
                    double x2 = (a * a + b * b) * double(spacing) * spacing + zk * zk;
                    if (x2 >= double(h2)) continue;
                    double w = double(h2) - x2;
                    dens += w * w * w;
                    double x = std::sqrt(x2);
                    if (x > 1e-12) grad += (h - x) * (h - x) * zk / x;
                }
        }
        wallDensity[k] = static_cast<float>(dens * invLatticeSum);
        wallGradient[k] = static_cast<float>(grad);
    }
    // What two perpendicular walls both stand for: the lattice behind both (a quarter space).
    constexpr int cs = FluidKernels::cornerSamples;
    cornerStep = h / (cs - 1);
    for (int u = 0; u < cs; ++u)
        for (int w = 0; w < cs; ++w)
        {
            double d0 = wallStart + u * double(cornerStep), d1 = wallStart + w * double(cornerStep);
            double dens = 0, grad = 0;
            for (int k0 = 0;; ++k0)
            {
                double z0 = d0 + r + k0 * double(spacing);
                if (z0 >= h) break;
                for (int k1 = 0;; ++k1)
                {
                    double z1 = d1 + r + k1 * double(spacing);
                    if (z0 * z0 + z1 * z1 >= double(h2)) break;
                    for (int c = -2; c <= 2; ++c)
                    {
                        double x2 = z0 * z0 + z1 * z1 + c * c * double(spacing) * spacing;
                        if (x2 >= double(h2)) continue;
                        double q = double(h2) - x2;
                        dens += q * q * q;
                        double x = std::sqrt(x2);
                        if (x > 1e-12) grad += (h - x) * (h - x) * z0 / x;
                    }
                }
            }
            cornerDensity[u * cs + w] = static_cast<float>(dens * invLatticeSum);
            cornerGradient[u * cs + w] = static_cast<float>(grad);
        }
}

FluidActor* FluidSolver::CreateActor(const FluidMaterial& material, int budget)
{
    bool hasLive = std::any_of(actors.begin(), actors.end(), [](const auto& a) { return !a->isDestroyed; });
    auto actor = std::unique_ptr<FluidActor>(new FluidActor(*this, material));
    actor->SetBudget(budget);
    float r = actor->Material().particleRadius;
    if (!hasLive)
        SetRadius(r);
    else if (std::fabs(r - radius) > 1e-6f * radius)
        Log::Warning("FluidSolver: an actor of particle radius " + std::to_string(r) +
                     " joins a solver of radius " + std::to_string(radius) +
                     "; it is simulated at the latter");
    actors.push_back(std::move(actor));
    OnLayoutChanged();
    return actors.back().get();
}

void FluidSolver::DestroyActor(FluidActor* actor)
{
    for (auto& a : actors)
        if (a.get() == actor)
        {
            a->isDestroyed = true;
            OnLayoutChanged();
            return;
        }
    Log::Error("FluidSolver::DestroyActor: the actor does not belong to this solver");
}

void FluidSolver::RemoveDestroyedActors()
{
    if (std::erase_if(actors, [](const auto& a) { return a->isDestroyed; }) > 0) OnLayoutChanged();
    if (actors.empty()) radius = 0;
}

int FluidSolver::ActiveParticleCount() const
{
    int n = 0;
    for (const auto& a : actors)
        if (!a->isDestroyed) n += a->activeCount;
    return n;
}

void FluidSolver::AddCollider(FluidCollider* collider)
{
    if (!collider)
    {
        Log::Error("FluidSolver::AddCollider: no collider");
        return;
    }
    for (const ColliderEntry& e : colliders)
        if (e.collider == collider) return;
    colliders.push_back({collider, collider->position, collider->rotation});
}

void FluidSolver::RemoveCollider(FluidCollider* collider)
{
    std::erase_if(colliders, [collider](const ColliderEntry& e) { return e.collider == collider; });
}

int FluidSolver::AddCollisionHandler(CollisionHandler handler)
{
    const int id = nextHandlerId++;
    (isRaising ? addedWhileRaising : handlers).push_back({id, std::move(handler), false});
    return id;
}

void FluidSolver::RemoveCollisionHandler(int id)
{
    // Only marked: the handler may be the one running now.
    for (Handler& h : handlers)
        if (h.id == id) h.isRemoved = true;
    std::erase_if(addedWhileRaising, [id](const Handler& h) { return h.id == id; });
    if (!isRaising) std::erase_if(handlers, [](const Handler& h) { return h.isRemoved; });
}

void FluidSolver::Reserve(int n)
{
    if (n + 1 <= capacity) return;
    capacity = std::max(n + 1, capacity * 2);
    size_t c = static_cast<size_t>(capacity);
    // Positions get spare slots: the neighbour search reads whole groups of eight.
    for (auto* v : {&px, &py, &pz, &qx, &qy, &qz})
        v->resize(c + FluidKernels::laneGroup);
    for (auto* v : {&p4, &q4, &v4})
        v->resize(4 * (c + FluidKernels::laneGroup));
    for (auto* v :
         {&ox, &oy, &oz, &vx, &vy, &vz, &lambda, &density, &viscosity, &gx, &gy, &gz, &gox, &goy, &goz})
        v->resize(c);
    for (auto* v : {&sourceActor, &sourceIndex, &gCell, &gActor, &gIndex, &sampleSlot})
        v->resize(c);
    outlineSamples.resize(c);
    wallCaches.resize(c);
    sortedSamples.resize(c);
    cellOf.resize(c);
    neighbours.resize(c * maxNeighbours);
    pairs.resize(3 * c * maxNeighbours);
    for (auto* v : {&builtX, &builtY, &builtZ})
        v->resize(c);
    isDisplaced.resize(c);
    displaced.reserve(c);
    // The grid never has more cells than its budget (see Gather), however the fluid spreads.
    cellStart.reserve(static_cast<size_t>(std::max(4096.0, 4.0 * capacity)) + 1);
    drifted.reserve(c);
    areListsKept = false; // the arrays moved
    neighbourCount.resize(c);
}

void FluidSolver::Step(float dt)
{
    if (!std::isfinite(dt) || dt < 0)
    {
        Log::Error("FluidSolver::Step: the time step must be a finite number of seconds, not below zero");
        return;
    }
    RemoveDestroyedActors();
    if (!isEnabled || dt == 0) return;

    const float dtSub = dt / subSteps, invDt = 1.0f / dtSub;
    for (int s = 0; s < subSteps; ++s)
    {
        for (auto& a : actors)
            Emit(*a, dtSub);
        PrepareColliders(float(s) / subSteps, float(s + 1) / subSteps);
        areWallsKept = ArePosesKept();
        const bool searched = Gather(dtSub);
        if (count == 0) continue;
        FluidKernels::View view = KernelView();
        // The search pass also finds the walls near each particle and the first iteration's lambdas, while
        // the particles are in cache.
        pool->ParallelFor(count,
                          [&](int b, int e)
                          {
                              if (searched)
                                  (isWide ? FluidKernels::SearchWide : FluidKernels::Search)(view, b, e);
                              if (!poses.empty())
                                  for (int i = b; i < e; ++i)
                                      PrepareWalls(i);
                              (isWide ? FluidKernels::LambdaWide : FluidKernels::Lambda)(view, b, e);
                          });
        for (int it = 0; it < iterations; ++it)
        {
            if (it > 0)
                pool->ParallelFor(count,
                                  [&](int b, int e) {
                                      (isWide ? FluidKernels::LambdaWide : FluidKernels::Lambda)(view, b, e);
                                  });
            const bool hasWalls = !poses.empty(), isLast = it + 1 == iterations;
            // Between the first and the last iteration the nearest walls stand in for the colliders (the
            // eight-lane position pass applies them itself); the last iteration projects on the real shapes.
            view.isProjectingOnWalls = isWide && !isLast;
            pool->ParallelFor(count,
                              [&](int b, int e)
                              {
                                  if (view.isProjectingOnWalls)
                                  {
                                      FluidKernels::DeltaWide(view, b, e);
                                      return;
                                  }
                                  (isWide ? FluidKernels::DeltaWide : FluidKernels::Delta)(view, b, e);
                                  for (int i = b; i < e; ++i)
                                  {
                                      if (hasWalls && isLast)
                                          Collide(i, qx[i], qy[i], qz[i]);
                                      else if (hasWalls)
                                          ProjectOnWalls(i, qx[i], qy[i], qz[i]);
                                      float* q = &q4[4 * size_t(i)];
                                      q[0] = qx[i], q[1] = qy[i], q[2] = qz[i], q[3] = 0;
                                  }
                                  // The velocities follow from where the particles end up.
                                  if (isLast) UpdateVelocities(b, e, invDt);
                              });
            std::swap(px, qx);
            std::swap(py, qy);
            std::swap(pz, qz);
            std::swap(p4, q4);
            view = KernelView();
        }
        pool->ParallelFor(count, [&](int b, int e)
                          { (isWide ? FluidKernels::ViscosityWide : FluidKernels::Viscosity)(view, b, e); });
        isActorStale = true;
    }
    pool->Rest();
    if (isActorStale) Scatter(px.data(), py.data(), pz.data());
    for (ColliderEntry& e : colliders)
    {
        e.lastPosition = e.collider->position;
        e.lastRotation = e.collider->rotation;
    }

    contacts.clear();
    if (handlers.empty()) return;
    CollectContacts();
    isRaising = true;
    for (size_t k = 0; k < handlers.size(); ++k)
        if (!handlers[k].isRemoved) handlers[k].fn(*this, contacts);
    isRaising = false;
    std::erase_if(handlers, [](const Handler& h) { return h.isRemoved; });
    for (Handler& h : addedWhileRaising)
        handlers.push_back(std::move(h));
    addedWhileRaising.clear();
}

void FluidSolver::Emit(FluidActor& a, float dt)
{
    if (a.isDestroyed || !(a.speed > 0) || !std::isfinite(a.speed) || a.ParticleCount() >= a.budget) return;
    a.emitDistance += a.speed * dt;
    while (a.emitDistance >= spacing && a.ParticleCount() < a.budget)
    {
        a.emitDistance -= spacing;
        EmitLayer(a, a.emitDistance);
    }
}

void FluidSolver::EmitLayer(FluidActor& a, float offset)
{
    Quaternion rot = a.emitterRotation.Normalized();
    Vector3 forward = rot * Vector3::forward(), right = rot * Vector3::right(), up = rot * Vector3::up();
    float diskRadius = std::isfinite(a.emitterRadius) ? std::max(a.emitterRadius, 0.0f) : 0.0f;
    int n = std::max(1, static_cast<int>(Maths::PI * diskRadius * diskRadius / (spacing * spacing)));
    // A sunflower pattern fills the disk evenly; turning it a little each layer keeps the layers from
    // stacking into columns.
    float turn = static_cast<float>(a.layerCount++) * 0.7f;
    Vector3 base = a.emitterPosition + forward * offset;
    Vector3 velocity = forward * a.speed;
    for (int k = 0; k < n && a.ParticleCount() < a.budget; ++k)
    {
        float rho = n == 1 ? 0.0f : diskRadius * std::sqrt((k + 0.5f) / n);
        float theta = k * goldenAngle + turn;
        a.AddParticle(base + right * (rho * std::cos(theta)) + up * (rho * std::sin(theta)), velocity,
                      a.color);
    }
}

void FluidSolver::PrepareColliders(float t0, float t1)
{
    poses.clear();
    cavityCount = 0;
    for (const ColliderEntry& e : colliders)
    {
        const FluidCollider& c = *e.collider;
        if (!c.isEnabled || !c.IsValid()) continue;
        ColliderPose p;
        p.collider = &c;
        Quaternion cur = c.rotation.Normalized(), last = e.lastRotation.Normalized();
        p.startPosition = LerpPosition(e.lastPosition, c.position, t0);
        p.endPosition = LerpPosition(e.lastPosition, c.position, t1);
        Quaternion startRotation = LerpRotation(last, cur, t0);
        Quaternion endRotation = LerpRotation(last, cur, t1);
        p.startInverse = ToMatrix(Quaternion::Inverse(startRotation));
        p.startRotation = ToMatrix(startRotation);
        p.endInverse = ToMatrix(Quaternion::Inverse(endRotation));
        p.endRotation = ToMatrix(endRotation);
        Vector3 lo, hi;
        c.LocalBounds(lo, hi);
        Vector3 bmin{INFINITY, INFINITY, INFINITY}, bmax = -bmin;
        float motion = 0;
        for (int k = 0; k < 8; ++k)
        {
            Vector3 corner{(k & 1) ? hi.x : lo.x, (k & 2) ? hi.y : lo.y, (k & 4) ? hi.z : lo.z};
            Vector3 a = p.startPosition + startRotation * corner, b = p.endPosition + endRotation * corner;
            bmin = Vector3::Min(bmin, Vector3::Min(a, b));
            bmax = Vector3::Max(bmax, Vector3::Max(a, b));
            motion = std::max(motion, (b - a).Magnitude());
        }
        Vector3 grow = Vector3::one() * (radius * 1.01f + 1e-5f);
        p.boundsMin = bmin - grow;
        p.boundsMax = bmax + grow;
        p.motion = motion * 1.001f + 1e-6f;
        p.cavity = c.Shape() == FluidColliderShape::Cavity ? cavityCount++ : -1;
        p.isResting = p.startPosition == p.endPosition &&
                      std::equal(p.startRotation.m, p.startRotation.m + 9, p.endRotation.m);
        p.shape = c.ShapeId();
        poses.push_back(p);
    }
}

bool FluidSolver::ArePosesKept()
{
    bool isKept = poses.size() == keptPoses.size();
    areWallsCacheable = true;
    for (size_t k = 0; k < poses.size(); ++k)
    {
        const ColliderPose& a = poses[k];
        if (a.cavity < 0 || !a.isResting)
        {
            isKept = areWallsCacheable = false;
            break;
        }
        if (!isKept) continue;
        const ColliderPose& b = keptPoses[k];
        isKept = a.collider == b.collider && a.shape == b.shape && a.endPosition == b.endPosition &&
                 std::equal(a.endRotation.m, a.endRotation.m + 9, b.endRotation.m);
    }
    keptPoses = poses;
    return isKept;
}

bool FluidSolver::Gather(float dt)
{
    int n = 0;
    for (const auto& a : actors)
        if (!a->isDestroyed) n += a->activeCount;
    const bool sameParticles = areListsKept && builtVersion == layoutVersion && n == count;
    // The actors get the last sub-step's particles before they are read afresh.
    if (!sameParticles && isActorStale) Scatter(px.data(), py.data(), pz.data());
    Reserve(n);
    const int lastCount = count;
    count = n;
    if (n == 0)
    {
        areListsKept = false;
        return false;
    }
    startSides.resize(static_cast<size_t>(n) * static_cast<size_t>(cavityCount));
    cachedSides.resize(startSides.size());
    if (!poses.empty())
    {
        walls.resize(static_cast<size_t>(n) * 4 * FluidKernels::wallPlanes);
        wallPush.resize(static_cast<size_t>(n) * 3);
    }
    actorViscosity.resize(actors.size());
    actorSlotBase.resize(actors.size());
    actorKeep.resize(actors.size());
    const float keep = damping > 0 ? std::pow(1.0f - damping, dt) : 1.0f;
    for (size_t ai = 0; ai < actors.size(); ++ai)
    {
        actorViscosity[ai] = actors[ai]->material.viscosity;
        // A thick fluid loses its own share of velocity on top of the solver's.
        const float own = actors[ai]->material.damping;
        actorKeep[ai] = own > 0 ? keep * std::pow(1.0f - own, dt) : keep;
    }

    const float maxMove = 2 * h, maxMove2 = maxMove * maxMove;
    auto predict = [&](const FluidActor& a, size_t i, Vector3 g, float actorKeepNow)
    {
        Vector3 x = a.positions[i];
        Vector3 v = (a.velocities[i] + g) * actorKeepNow;
        Vector3 move = v * dt;
        float m2 = move.SqrMagnitude();
        if (!(m2 <= maxMove2)) move = m2 > maxMove2 ? move * (maxMove / std::sqrt(m2)) : Vector3::zero();
        return x + move;
    };

    if (sameParticles)
    {
        // The same particles in the same order as at the last search, and the solver's copy of them is the
        // latest (the actors' is only brought up to date at the end of a step).
        const float limit2 = reuseDrift * reuseDrift * h2;
        drifted.clear();
        actorGravity.resize(actors.size());
        for (size_t ai = 0; ai < actors.size(); ++ai)
            actorGravity[ai] = gravity * (1.0f - actors[ai]->material.buoyancy) * dt;
        for (int k = 0; k < n; ++k)
        {
            const Vector3 x{px[k], py[k], pz[k]};
            Vector3 v =
                (Vector3{vx[k], vy[k], vz[k]} + actorGravity[sourceActor[k]]) * actorKeep[sourceActor[k]];
            Vector3 move = v * dt;
            const float m2 = move.SqrMagnitude();
            if (!(m2 <= maxMove2)) move = m2 > maxMove2 ? move * (maxMove / std::sqrt(m2)) : Vector3::zero();
            const Vector3 p = x + move;
            px[k] = p.x, py[k] = p.y, pz[k] = p.z;
            ox[k] = x.x, oy[k] = x.y, oz[k] = x.z;
            viscosity[k] = actorViscosity[sourceActor[k]];
            float* q = &p4[4 * static_cast<size_t>(k)];
            q[0] = p.x, q[1] = p.y, q[2] = p.z, q[3] = 0;
            const float ex = p.x - builtX[k], ey = p.y - builtY[k], ez = p.z - builtZ[k];
            if (ex * ex + ey * ey + ez * ez >= limit2) drifted.push_back(static_cast<uint32_t>(k));
        }
        SetGhost();
        if (drifted.empty() || RefreshDrifted()) return false;
        // A full search after all: the actors are read again, so they get the particles where they started.
        if (isActorStale) Scatter(ox.data(), oy.data(), oz.data());
    }

    Vector3 lo{INFINITY, INFINITY, INFINITY}, hi = -lo;
    int k = 0;
    size_t slots = 0;
    for (size_t ai = 0; ai < actors.size(); ++ai)
    {
        FluidActor& a = *actors[ai];
        if (a.isDestroyed) continue;
        actorSlotBase[ai] = static_cast<uint32_t>(slots);
        slots += a.positions.size();
        Vector3 g = gravity * (1.0f - a.material.buoyancy) * dt;
        for (size_t i = 0; i < a.positions.size(); ++i)
        {
            if (!a.active[i]) continue;
            Vector3 x = a.positions[i];
            Vector3 p = predict(a, i, g, actorKeep[ai]);
            gx[k] = p.x, gy[k] = p.y, gz[k] = p.z;
            gox[k] = x.x, goy[k] = x.y, goz[k] = x.z;
            lo.x = p.x < lo.x ? p.x : lo.x, lo.y = p.y < lo.y ? p.y : lo.y, lo.z = p.z < lo.z ? p.z : lo.z;
            hi.x = p.x > hi.x ? p.x : hi.x, hi.y = p.y > hi.y ? p.y : hi.y, hi.z = p.z > hi.z ? p.z : hi.z;
            gActor[k] = static_cast<uint32_t>(ai);
            gIndex[k] = static_cast<uint32_t>(i);
            ++k;
        }
    }
    // Where each actor slot was in the last order, so that the outline samples follow their particles.
    if (slotToSorted.size() < slots) slotToSorted.resize(std::max(slots, 2 * slotToSorted.size()));
    std::fill(slotToSorted.begin(), slotToSorted.begin() + static_cast<std::ptrdiff_t>(slots), -1);
    for (int j = 0; j < lastCount; ++j)
        if (sampleSlot[j] < slots) slotToSorted[sampleSlot[j]] = j;
    areListsKept = true;
    builtVersion = layoutVersion;

    // Grid over the particles' box. When a few strays (a splash falling away) stretch the box beyond the
    // cell budget, it is cut to where nearly all particles are; the strays clamp into the border cells, which
    // stays correct and costs only for them.
    const float invH = 1.0f / h;
    const double cellBudget = std::max(4096.0, 4.0 * n);
    auto cellsAlong = [invH](float a, float b)
    { return std::floor(Maths::Clamp((b - a) * invH, 0.0f, 1.0e6f)) + 1.0; };
    double cx = cellsAlong(lo.x, hi.x), cy = cellsAlong(lo.y, hi.y), cz = cellsAlong(lo.z, hi.z);
    if (cx * cy * cz > cellBudget)
    {
        constexpr int bins = 256;
        const float* coords[3] = {gx.data(), gy.data(), gz.data()};
        float* los[3] = {&lo.x, &lo.y, &lo.z};
        const float cell = h;
        float* his[3] = {&hi.x, &hi.y, &hi.z};
        for (int axis = 0; axis < 3; ++axis)
        {
            const float a = *los[axis], width = *his[axis] - a;
            if (!(width > cell)) continue;
            int histogram[bins] = {};
            const float scale = bins / width;
            for (int j = 0; j < n; ++j)
                ++histogram[std::clamp(static_cast<int>((coords[axis][j] - a) * scale), 0, bins - 1)];
            const int cut = n / 200; // half a percent at either end
            int first = 0, last = bins - 1, seen = 0;
            while (first < bins - 1 && seen + histogram[first] <= cut)
                seen += histogram[first++];
            seen = 0;
            while (last > first && seen + histogram[last] <= cut)
                seen += histogram[last--];
            *los[axis] = a + first / scale;
            *his[axis] = a + (last + 1) / scale;
        }
        cx = cellsAlong(lo.x, hi.x), cy = cellsAlong(lo.y, hi.y), cz = cellsAlong(lo.z, hi.z);
    }
    // Still too large (fluid in two places far apart, or many strays): cut the longest axis down to the
    // window of cells holding the most particles, keeping kernel-sized cells where the fluid is.
    double* counts[3] = {&cx, &cy, &cz};
    for (int guard = 0; guard < 3 && cx * cy * cz > cellBudget; ++guard)
    {
        int axis = 0;
        for (int k = 1; k < 3; ++k)
            if (*counts[k] > *counts[axis]) axis = k;
        const double others = cx * cy * cz / *counts[axis];
        const int keep = static_cast<int>(std::max(1.0, std::floor(cellBudget / others)));
        float* const los[3] = {&lo.x, &lo.y, &lo.z};
        const float* coords[3] = {gx.data(), gy.data(), gz.data()};
        constexpr int bins = 1024;
        const float a = *los[axis], width = static_cast<float>(*counts[axis]) * h;
        int histogram[bins] = {};
        const float scale = bins / width;
        for (int j = 0; j < n; ++j)
            ++histogram[std::clamp(static_cast<int>((coords[axis][j] - a) * scale), 0, bins - 1)];
        const int window = std::clamp(static_cast<int>(keep * h * scale), 1, bins);
        int inside = 0, best = -1, bestStart = 0;
        for (int b = 0; b < bins; ++b)
        {
            inside += histogram[b];
            if (b >= window) inside -= histogram[b - window];
            if (b + 1 >= window && inside > best) best = inside, bestStart = b + 1 - window;
        }
        *los[axis] = a + bestStart / scale;
        *counts[axis] = keep;
    }
    gridOrigin = lo;
    gridX = static_cast<int>(cx), gridY = static_cast<int>(cy), gridZ = static_cast<int>(cz);
    const size_t cells = static_cast<size_t>(gridX) * gridY * gridZ;
    cellStart.resize(cells + 1);
    std::fill(cellStart.begin(), cellStart.end(), 0);
    for (int j = 0; j < n; ++j)
    {
        int ix = static_cast<int>(Maths::Clamp((gx[j] - gridOrigin.x) * invH, 0.0f, gridX - 1.0f));
        int iy = static_cast<int>(Maths::Clamp((gy[j] - gridOrigin.y) * invH, 0.0f, gridY - 1.0f));
        int iz = static_cast<int>(Maths::Clamp((gz[j] - gridOrigin.z) * invH, 0.0f, gridZ - 1.0f));
        uint32_t c = static_cast<uint32_t>((iz * gridY + iy) * gridX + ix);
        gCell[j] = c;
        ++cellStart[c];
    }
    // Counting sort by cell: a row of cells becomes one run of particles.
    int sum = 0;
    for (size_t c = 0; c < cells; ++c)
    {
        sum += cellStart[c];
        cellStart[c] = sum;
    }
    cellStart[cells] = n;
    for (int j = n - 1; j >= 0; --j)
    {
        int d = --cellStart[gCell[j]];
        px[d] = gx[j], py[d] = gy[j], pz[d] = gz[j];
        p4[4 * size_t(d)] = gx[j], p4[4 * size_t(d) + 1] = gy[j], p4[4 * size_t(d) + 2] = gz[j],
               p4[4 * size_t(d) + 3] = 0;
        ox[d] = gox[j], oy[d] = goy[j], oz[d] = goz[j];
        sourceActor[d] = gActor[j];
        sourceIndex[d] = gIndex[j];
        const uint32_t slot = actorSlotBase[gActor[j]] + gIndex[j];
        sampleSlot[d] = slot;
        const int last = slotToSorted[slot];
        sortedSamples[d] = last >= 0 ? outlineSamples[static_cast<size_t>(last)] : OutlineSample{};
        viscosity[d] = actorViscosity[gActor[j]];
        cellOf[d] = static_cast<int>(gCell[j]);
    }
    std::swap(outlineSamples, sortedSamples);
    for (int j = 0; j < n; ++j)
        builtX[j] = px[j], builtY[j] = py[j], builtZ[j] = pz[j];
    std::fill(isDisplaced.begin(), isDisplaced.begin() + n, uint8_t{0});
    displaced.clear();
    for (int j = 0; j < n; ++j)
        wallCaches[j].isValid = false; // they belonged to the old order
    SetGhost();
    return true;
}

bool FluidSolver::RefreshDrifted()
{
    // A few fast particles (a drop on the surface) should not cost everyone a new search. Each one gets a
    // list of its own, a little wider than the kernel, and joins its new neighbours' lists; a pair left out
    // then still starts at least this far apart when either last made its list, as after a full search.
    const size_t limit = std::max<size_t>(16, static_cast<size_t>(count) / 16);
    if (displaced.size() + drifted.size() > limit) return false;
    for (uint32_t f : drifted)
        if (!isDisplaced[f]) isDisplaced[f] = 1, displaced.push_back(f);
    const float reach = h * (1 + reuseDrift), reach2 = reach * reach;
    const uint32_t ghost = static_cast<uint32_t>(count);
    const float invH = 1.0f / h;
    for (uint32_t f : drifted)
    {
        const float fx = px[f], fy = py[f], fz = pz[f];
        uint32_t* list = &neighbours[static_cast<size_t>(f) * maxNeighbours];
        int n = 0;
        auto consider = [&](uint32_t j)
        {
            const float dx = px[j] - fx, dy = py[j] - fy, dz = pz[j] - fz;
            if (j == f || !(dx * dx + dy * dy + dz * dz < reach2)) return true;
            if (n >= FluidKernels::usableNeighbours) return false;
            list[n++] = j;
            return true;
        };
        // The others sit within the drift limit of where they were sorted, so two cells either way hold
        // every one of them within reach.
        const int ix = static_cast<int>(Maths::Clamp((fx - gridOrigin.x) * invH, 0.0f, gridX - 1.0f));
        const int iy = static_cast<int>(Maths::Clamp((fy - gridOrigin.y) * invH, 0.0f, gridY - 1.0f));
        const int iz = static_cast<int>(Maths::Clamp((fz - gridOrigin.z) * invH, 0.0f, gridZ - 1.0f));
        const int x0 = std::max(ix - 2, 0), x1 = std::min(ix + 2, gridX - 1);
        for (int zz = std::max(iz - 2, 0); zz <= std::min(iz + 2, gridZ - 1); ++zz)
            for (int yy = std::max(iy - 2, 0); yy <= std::min(iy + 2, gridY - 1); ++yy)
            {
                const int row = (zz * gridY + yy) * gridX;
                for (int j = cellStart[row + x0], je = cellStart[row + x1 + 1]; j < je; ++j)
                    if (!isDisplaced[j] && !consider(static_cast<uint32_t>(j))) return false;
            }
        for (uint32_t j : displaced)
            if (!consider(j)) return false;
        const int real = n;
        while (n % FluidKernels::laneGroup)
            list[n++] = ghost;
        neighbourCount[f] = static_cast<uint16_t>(n);
        for (int k = 0; k < real; ++k)
            if (!AddToList(list[k], f)) return false;
        builtX[f] = fx, builtY[f] = fy, builtZ[f] = fz;
    }
    return true;
}

bool FluidSolver::AddToList(uint32_t i, uint32_t j)
{
    uint32_t* list = &neighbours[static_cast<size_t>(i) * maxNeighbours];
    const int n = neighbourCount[i];
    const uint32_t ghost = static_cast<uint32_t>(count);
    int free = -1;
    for (int k = n - 1; k >= 0; --k)
    {
        if (list[k] == j) return true;
        if (list[k] == ghost) free = k;
    }
    if (free >= 0)
    {
        list[free] = j;
        return true;
    }
    if (n + FluidKernels::laneGroup > FluidKernels::usableNeighbours) return false;
    list[n] = j;
    for (int k = 1; k < FluidKernels::laneGroup; ++k)
        list[n + k] = ghost;
    neighbourCount[i] = static_cast<uint16_t>(n + FluidKernels::laneGroup);
    return true;
}

void FluidSolver::SetGhost()
{
    // Far from everything, so padded neighbour slots contribute nothing.
    const size_t n = static_cast<size_t>(count);
    px[n] = py[n] = pz[n] = qx[n] = qy[n] = qz[n] = ghostPosition;
    ox[n] = oy[n] = oz[n] = ghostPosition;
    for (int k = 0; k < 3; ++k)
        p4[4 * n + k] = q4[4 * n + k] = ghostPosition;
    p4[4 * n + 3] = q4[4 * n + 3] = 0;
    for (int k = 0; k < 4; ++k)
        v4[4 * n + k] = 0;
    lambda[n] = 0;
}

inline float FluidSolver::OutlineAt(int i, const FluidCollider& c, float x, float z, float& gradX,
                                    float& gradZ, float skin, float& slop)
{
    // Particles at rest look up the same stretch of wall every sub-step.
    OutlineSample& s = outlineSamples[static_cast<size_t>(i)];
    const float dx = x - s.x, dz = z - s.z, m2 = dx * dx + dz * dz;
    slop = 0;
    if (s.shape == c.ShapeId() && (m2 < s.reach2 || m2 < skin * skin))
    {
        gradX = s.gradX, gradZ = s.gradZ;
        // Beyond the exact radius: both the distance and the plane change by at most the distance moved.
        if (!(m2 < s.reach2)) slop = 2 * std::sqrt(m2);
        return s.d + s.gradX * dx + s.gradZ * dz;
    }
    float flat;
    const float d = c.OutlineDistance(x, z, gradX, gradZ, flat);
    s = {x, z, d, gradX, gradZ, flat * flat, c.ShapeId()};
    return d;
}

void FluidSolver::PrepareWalls(int i)
{
    // The walls stand for the fluid beyond them where the particle is now, at its predicted position and the
    // collider's end pose: a plane taken where it started would lean along its motion, and against a curved
    // wall the push of that stale plane drives the flow on, spinning a pool in a round mould up into a
    // lasting current. Which side of the walls it is kept on still comes from where it started.
    const Vector3 o{ox[i], oy[i], oz[i]}, p{px[i], py[i], pz[i]};
    const Vector3 move = p - o;
    // At most how far it moved, without a square root (the bounds below only need one from above).
    const float moved = std::fabs(move.x) + std::fabs(move.y) + std::fabs(move.z);
    const float reach = h - radius; // beyond the wall table: nothing to add
    float* planes = &walls[static_cast<size_t>(i) * 4 * FluidKernels::wallPlanes];
    WallCache& cache = wallCaches[static_cast<size_t>(i)];
    StartSide* sides = cavityCount ? &startSides[static_cast<size_t>(i) * cavityCount] : nullptr;
    StartSide* kept = cavityCount ? &cachedSides[static_cast<size_t>(i) * cavityCount] : nullptr;
    if (areWallsKept && cache.isValid)
    {
        const float startMove =
            std::fabs(o.x - cache.ox) + std::fabs(o.y - cache.oy) + std::fabs(o.z - cache.oz);
        const float endMove =
            std::fabs(p.x - cache.px) + std::fabs(p.y - cache.py) + std::fabs(p.z - cache.pz);
        if (startMove < cache.startMargin && endMove < cache.endMargin)
        {
            // The same sides (no boundary within the start's move), the slacks shrunk by it; the planes as
            // they were, which only shape the density.
            for (int k = 0; k < cavityCount; ++k)
            {
                sides[k] = kept[k];
                if (sides[k].region != regionInside) continue;
                sides[k].wallSlack -= startMove;
                sides[k].floorSlack -= startMove;
            }
            return;
        }
    }
    // Taken apart below when the colliders allow: how far the start and the end may move before a side
    // could change or a plane go stale.
    float startMargin = INFINITY, endMargin = wallSkin * radius;
    for (ptrdiff_t k = 0; k < FluidKernels::wallPlanes; ++k)
        planes[4 * k] = planes[4 * k + 1] = planes[4 * k + 2] = 0, planes[4 * k + 3] = FluidKernels::noWall;
    auto outOfReach = [this](const ColliderPose& pose, Vector3 q)
    {
        return q.x < pose.boundsMin.x - h || q.y < pose.boundsMin.y - h || q.z < pose.boundsMin.z - h ||
               q.x > pose.boundsMax.x + h || q.y > pose.boundsMax.y + h || q.z > pose.boundsMax.z + h;
    };
    for (const ColliderPose& pose : poses)
    {
        StartSide* side =
            pose.cavity < 0 ? nullptr : &startSides[static_cast<size_t>(i) * cavityCount + pose.cavity];
        if (side) *side = {regionFar, 0.0f, 0.0f};
        const bool isFar = outOfReach(pose, o);
        if (isFar && outOfReach(pose, p))
        {
            // Out of reach along some axis: it stays so while it moves less than that gap.
            auto gap = [this, &pose](Vector3 q)
            {
                return std::max({pose.boundsMin.x - h - q.x, pose.boundsMin.y - h - q.y,
                                 pose.boundsMin.z - h - q.z, q.x - pose.boundsMax.x - h,
                                 q.y - pose.boundsMax.y - h, q.z - pose.boundsMax.z - h});
            };
            startMargin = std::min(startMargin, gap(o));
            endMargin = std::min(endMargin, gap(p));
            continue;
        }
        // Only the sides found deep inside are kept.
        const float otherMargin = startMargin;
        startMargin = 0;
        const FluidCollider& c = *pose.collider;
        if (!side)
        {
            // A plane through the nearest point stands for a flat face; a small round body would be taken
            // for far more solid than it is, so those only collide. Solids take the face nearest to where the
            // particle started: one predicted into a body may lie nearest to a face hidden behind another.
            // (Seen from outside, a stale face only slows a flow along a round body.)
            const bool isRound =
                c.Shape() == FluidColliderShape::Sphere || c.Shape() == FluidColliderShape::Capsule;
            if (isFar || (isRound && c.Radius() < 2 * h)) continue;
            Vector3 n;
            const float d = c.SolidDistance(pose.startInverse * (o - pose.startPosition), n);
            const Vector3 face = pose.startRotation * n;
            AddWallCandidate(planes, face, d + Vector3::Dot(face, move), reach);
            continue;
        }
        const Vector3 e = pose.endInverse * (p - pose.endPosition);
        float gxe, gze;
        // The walls' planes only shape the density, so a sample a little way off will do (within the skin);
        // what it may be wrong by widens every bound taken from it below.
        float slop;
        const float d = OutlineAt(i, c, e.x, e.z, gxe, gze, wallSkin * radius, slop);
        Vector3 outward = Vector3::zero();
        if (std::fabs(d) < reach) // the side wall is within the kernel's reach
        {
            // Near the outline the gradient is a unit vector already; farther out it is interpolated.
            const float m2 = gxe * gxe + gze * gze;
            const float invM =
                std::fabs(m2 - 1.0f) < 1e-5f ? 1.0f : (m2 > 1e-18f ? 1.0f / std::sqrt(m2) : 0.0f);
            outward = pose.endRotation * Vector3{gxe * invM, 0, gze * invM};
        }
        const Vector3 up = pose.endRotation * Vector3::up();
        const float bottom = c.Bottom(), top = c.Top();
        const bool isClosed = c.IsTopClosed();
        if (isFar)
        {
            // Came from outside the cavity's box within one sub-step: only the outer walls can be near.
            if (d >= 0 && e.y < top + radius && e.y > bottom - radius)
                AddWallCandidate(planes, outward, d, reach);
            continue;
        }
        // The side of the walls it starts on is the side it is kept on. Distances are 1-Lipschitz, so with a
        // resting collider the distance here bounds the one at the start; otherwise it is looked up there.
        const Vector3 s = pose.startInverse * (o - pose.startPosition);
        bool isInOutline;
        if (pose.isResting && d + moved + slop < 0)
            isInOutline = true;
        else if (pose.isResting && d - moved - slop >= 0)
            isInOutline = false;
        else
        {
            float gxs, gzs;
            isInOutline = c.OutlineDistance(s.x, s.z, gxs, gzs) < 0;
        }
        if (!isInOutline)
        {
            side->region = regionOutside;
            if (e.y < top + radius && e.y > bottom - radius) AddWallCandidate(planes, outward, d, reach);
        }
        else if (s.y >= top)
        {
            side->region = regionAbove;
            if (isClosed) AddWallCandidate(planes, up, e.y - top, reach);
        }
        else if (s.y > bottom - radius)
        {
            side->region = regionInside;
            // How far it may go from where it started before a wall (or the floor, or the lid) could be
            // within reach at the end pose.
            side->wallSlack = -d - radius - moved - slop;
            float floor = e.y - bottom;
            if (isClosed) floor = std::min(floor, top - e.y);
            side->floorSlack = floor - radius - moved;
            // The outline lies at least wallSlack + radius from the start (see above), and the start stays
            // between the floor and the top while it moves less than its gap to them.
            startMargin =
                std::min({otherMargin, side->wallSlack + radius, s.y - (bottom - radius), top - s.y});
            AddWallCandidate(planes, -outward, -d, reach);
            AddWallCandidate(planes, up, e.y - bottom, reach);
            if (isClosed) AddWallCandidate(planes, -up, top - e.y, reach);
        }
        else
        {
            side->region = regionBelow;
            AddWallCandidate(planes, -up, bottom - e.y, reach);
        }
    }
    // Distances become plane offsets, so the kernels follow the particle as it moves during the iterations.
    for (ptrdiff_t k = 0; k < FluidKernels::wallPlanes; ++k)
    {
        float* w = planes + 4 * k;
        if (w[3] >= FluidKernels::noWall) continue;
        w[3] -= w[0] * p.x + w[1] * p.y + w[2] * p.z;
    }
    cache.isValid = areWallsCacheable && startMargin > 0 && endMargin > 0;
    if (!cache.isValid) return;
    cache.ox = o.x, cache.oy = o.y, cache.oz = o.z, cache.px = p.x, cache.py = p.y, cache.pz = p.z;
    cache.startMargin = startMargin, cache.endMargin = endMargin;
    std::copy(sides, sides + cavityCount, kept);
}

void FluidSolver::ProjectOnWalls(int i, float& x, float& y, float& z) const
{
    // Between the first and the last iteration the nearest walls stand in for the colliders: flat, cheap and
    // enough to keep the density pass honest; the last iteration projects on the real shapes.
    const float* w = &walls[static_cast<size_t>(i) * 4 * FluidKernels::wallPlanes];
    for (int k = 0; k < FluidKernels::wallPlanes; ++k, w += 4)
    {
        const float d = w[0] * x + w[1] * y + w[2] * z + w[3];
        if (d >= radius) continue;
        const float push = radius - d;
        x += w[0] * push, y += w[1] * push, z += w[2] * push;
    }
}

void FluidSolver::Collide(int i, float& wx, float& wy, float& wz)
{
    // A particle wedged between two colliders (a body resting on a mould's floor) is pushed out of one
    // into the other; while more than one had to move it, another round settles it.
    for (int round = 0; round < 3; ++round)
        if (CollideOnce(i, wx, wy, wz) < 2) return;
}

int FluidSolver::CollideOnce(int i, float& wx, float& wy, float& wz)
{
    const float r = radius;
    int moves = 0;
    for (const ColliderPose& pose : poses)
    {
        const bool pIn = wx >= pose.boundsMin.x && wy >= pose.boundsMin.y && wz >= pose.boundsMin.z &&
                         wx <= pose.boundsMax.x && wy <= pose.boundsMax.y && wz <= pose.boundsMax.z;
        const FluidCollider& c = *pose.collider;
        if (pose.cavity < 0)
        {
            if (!pIn) continue;
            Vector3 l = pose.endInverse * (Vector3{wx, wy, wz} - pose.endPosition);
            Vector3 normal;
            float d = c.SolidDistance(l, normal);
            if (d >= r) continue;
            if (d < 0 && c.Shape() == FluidColliderShape::Box)
            {
                // Inside a box: leave through the face it came in by, not the nearest one, so that a particle
                // squeezed into the corner where two boxes meet does not come out inside the other.
                const Vector3 s = pose.startInverse * (Vector3{ox[i], oy[i], oz[i]} - pose.startPosition);
                const Vector3 e = c.HalfExtents();
                const float gap[3] = {std::fabs(s.x) - e.x, std::fabs(s.y) - e.y, std::fabs(s.z) - e.z};
                const int axis = gap[0] >= gap[1] && gap[0] >= gap[2] ? 0 : (gap[1] >= gap[2] ? 1 : 2);
                if (gap[axis] > 0)
                {
                    const float side = s[axis] < 0 ? -1.0f : 1.0f;
                    normal = Vector3::zero();
                    normal[axis] = side;
                    d = -(e[axis] - side * l[axis]);
                }
            }
            l += normal * (r - d);
            Vector3 w = pose.endPosition + pose.endRotation * l;
            wx = w.x, wy = w.y, wz = w.z;
            ++moves;
            continue;
        }
        const StartSide side = startSides[static_cast<size_t>(i) * cavityCount + pose.cavity];
        uint8_t region = side.region;
        // Deep inside, a particle cannot reach a wall (or the floor) without moving farther than the gap.
        bool needWalls = true, needFloor = true;
        if (region == regionInside)
        {
            const float mx = wx - ox[i], my = wy - oy[i], mz = wz - oz[i];
            const float m2 = mx * mx + my * my + mz * mz;
            needWalls = !(side.wallSlack > 0 && m2 < side.wallSlack * side.wallSlack);
            needFloor = !(side.floorSlack > 0 && m2 < side.floorSlack * side.floorSlack);
            if (!needWalls && !needFloor) continue;
        }
        if (region == regionFar)
        {
            // Came from outside the cavity's box within one sub-step: it can only meet the outer walls.
            if (!pIn) continue;
            region = regionOutside;
        }
        Vector3 l = pose.endInverse * (Vector3{wx, wy, wz} - pose.endPosition);
        const float bottom = c.Bottom(), top = c.Top();
        bool moved = false;
        float lgx, lgz;
        // Keeps the particle's centre at least r inside (or outside) the outline.
        auto lateral = [&](bool inward)
        {
            float slop;
            const float dl = OutlineAt(i, c, l.x, l.z, lgx, lgz, 0.0f, slop);
            const float target = inward ? -r : r;
            if (inward ? dl <= target : dl >= target) return;
            const float m = std::sqrt(lgx * lgx + lgz * lgz);
            if (m < 1e-6f) return;
            // Along the gradient by the missing distance (a distance field changes by one per unit).
            const float move = (target - dl) / m;
            l.x += lgx * move;
            l.z += lgz * move;
            moved = true;
        };
        switch (region)
        {
        case regionInside:
            if (needWalls && (l.y < top || c.IsTopClosed())) lateral(true);
            if (!needFloor) break;
            if (l.y < bottom + r) l.y = bottom + r, moved = true;
            if (c.IsTopClosed() && l.y > top - r) l.y = top - r, moved = true;
            break;
        case regionAbove:
            if (c.IsTopClosed())
            {
                if (l.y < top + r && c.OutlineDistance(l.x, l.z, lgx, lgz) < 0) l.y = top + r, moved = true;
            }
            else if (l.y < top)
            {
                lateral(true);
                if (l.y < bottom + r) l.y = bottom + r, moved = true;
            }
            break;
        case regionBelow:
            if (l.y > bottom - r && c.OutlineDistance(l.x, l.z, lgx, lgz) < 0) l.y = bottom - r, moved = true;
            break;
        default:
            if (l.y < top + r && l.y > bottom - r) lateral(false);
            break;
        }
        if (!moved) continue;
        Vector3 w = pose.endPosition + pose.endRotation * l;
        wx = w.x, wy = w.y, wz = w.z;
        ++moves;
    }
    return moves;
}

void FluidSolver::UpdateVelocities(int begin, int end, float invDt)
{
    for (int i = begin; i < end; ++i)
    {
        float* u = &v4[4 * static_cast<size_t>(i)];
        u[0] = (qx[i] - ox[i]) * invDt, u[1] = (qy[i] - oy[i]) * invDt, u[2] = (qz[i] - oz[i]) * invDt,
        u[3] = 0;
    }
}

void FluidSolver::Scatter(const float* x, const float* y, const float* z)
{
    for (int i = 0; i < count; ++i)
    {
        FluidActor& a = *actors[sourceActor[i]];
        size_t k = sourceIndex[i];
        a.positions[k] = {x[i], y[i], z[i]};
        a.velocities[k] = {vx[i], vy[i], vz[i]};
        a.densities[k] = density[i] * a.material.restDensity;
    }
    isActorStale = false;
}

void FluidSolver::CollectContacts()
{
    PrepareColliders(1.0f, 1.0f);
    const float r = radius, reach = radius + contactOffset;
    for (const auto& ap : actors)
    {
        FluidActor& a = *ap;
        if (a.isDestroyed) continue;
        for (size_t i = 0; i < a.positions.size(); ++i)
        {
            if (!a.active[i]) continue;
            const Vector3 w = a.positions[i];
            for (const ColliderPose& pose : poses)
            {
                if (w.x < pose.boundsMin.x - contactOffset || w.y < pose.boundsMin.y - contactOffset ||
                    w.z < pose.boundsMin.z - contactOffset || w.x > pose.boundsMax.x + contactOffset ||
                    w.y > pose.boundsMax.y + contactOffset || w.z > pose.boundsMax.z + contactOffset)
                    continue;
                const FluidCollider& c = *pose.collider;
                Vector3 l = pose.endInverse * (w - pose.endPosition);
                Vector3 normal;
                float d;
                if (c.Shape() != FluidColliderShape::Cavity)
                    d = c.SolidDistance(l, normal);
                else
                {
                    float gxl, gzl;
                    float dl = c.OutlineDistance(l.x, l.z, gxl, gzl);
                    float m = std::max(std::sqrt(gxl * gxl + gzl * gzl), 1e-9f);
                    if (dl >= 0)
                    {
                        if (l.y >= c.Top() + reach || l.y <= c.Bottom() - reach) continue;
                        d = dl, normal = {gxl / m, 0, gzl / m};
                    }
                    else if (l.y < c.Bottom())
                        d = c.Bottom() - l.y, normal = Vector3::down();
                    else if (l.y > c.Top() && !c.IsTopClosed())
                        continue;
                    else
                    {
                        d = -dl, normal = {-gxl / m, 0, -gzl / m};
                        if (l.y - c.Bottom() < d) d = l.y - c.Bottom(), normal = Vector3::up();
                        if (c.IsTopClosed() && std::fabs(c.Top() - l.y) < d)
                            d = std::fabs(c.Top() - l.y),
                            normal = l.y <= c.Top() ? Vector3::down() : Vector3::up();
                    }
                }
                if (d - r >= contactOffset) continue;
                FluidContact contact;
                contact.actor = &a;
                contact.particle = static_cast<int>(i);
                contact.distance = d - r;
                contact.normal = pose.endRotation * normal;
                contact.collider = &c;
                contacts.push_back(contact);
            }
        }
    }
}
} // namespace engine
