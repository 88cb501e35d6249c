#pragma once

#include <cstddef>
#include <cstdint>

// The solver's inner loops over neighbour lists, written against raw arrays so that a second copy can be
// compiled for wider vector units and picked at run time.
namespace engine::FluidKernels
{
/// Slots per particle in the neighbour list; lists are padded with the ghost to whole groups of eight.
inline constexpr int maxNeighbours = 64;
inline constexpr int laneGroup = 8;
/// Leaves room for the branch-free append's spare writes and the padding.
inline constexpr int usableNeighbours = maxNeighbours - laneGroup;

struct View
{
    // Predicted positions of the sorted particles (and the ghost after them), the output of the position
    // pass.
    const float* px;
    const float* py;
    const float* pz;
    const float* p4; // the same positions as (x, y, z, 0) per particle
    float* qx;
    float* qy;
    float* qz;
    float* lambda;
    float* density;
    uint32_t* neighbours;
    uint16_t* neighbourCount;
    // Kernel gradient per neighbour slot, three floats per slot: for each group of eight slots, their eight
    // x, then eight y, then eight z (one stream to write and read back).
    float* pairs;
    float searchRadius2, cellSize;
    const int* cellStart;
    const int* cellOf;
    int gridX, gridY, gridZ;
    float originX, originY, originZ;
    // Up to two wall planes per particle (nx, ny, nz, c: distance = n . p + c), standing in for the fluid
    // missing beyond a collider's surface, and the tables of what a resting lattice there would add.
    const float* walls;
    const float* wallDensity;  // normalised density
    const float* wallGradient; // summed gradient along the normal
    float wallStart, wallInvStep;
    int wallSamples;
    float* wallPush;             // per particle: the walls' gradient found by the lambda pass
    const float* cornerDensity;  // cornerSamples x cornerSamples, by the distances to the two walls
    const float* cornerGradient; // along the first wall's normal
    float cornerInvStep;
    // Velocity smoothing: velocities as (x, y, z, 0), each particle's viscosity, the smoothed result.
    const float* v4;
    const float* viscosity;
    float* vx;
    float* vy;
    float* vz;
    int count; // the ghost's index
    // The position pass of the eight-lane copy also keeps the particles at least this far in front of their
    // wall planes (and writes q4), when asked to; the solver does both otherwise.
    bool isProjectingOnWalls;
    float radius;
    float* q4;
    float h, h2;
    float selfWeight, invLatticeSum, gradScale, relaxation;
};

inline constexpr int wallPlanes = 2;
inline constexpr float noWall = 1.0e9f;
/// Samples per side of the table of what two perpendicular walls share (the fluid behind both).
inline constexpr int cornerSamples = 24;

// The wall terms below are forced inline so that the eight-lane copies take them in without a call (an
// out-of-line copy, should one be made, stays portable code: it is compiled before the wider target is set).

/// Where d falls in a table of n samples from start with the given inverse step; false when beyond it.
inline __attribute__((always_inline)) bool TableSpot(float d, float start, float invStep, int n, int& index,
                                                     float& fraction)
{
    float u = (d - start) * invStep;
    if (!(u < n - 1)) return false;
    if (u < 0) u = 0;
    index = static_cast<int>(u);
    fraction = u - index;
    return true;
}

/// Adds the walls' share to a particle's density and to its constraint gradient (before the gradient scale).
inline __attribute__((always_inline)) void AddWalls(const View& v, int i, float& rho, float& gx, float& gy,
                                                    float& gz)
{
    const float* w = v.walls + static_cast<size_t>(i) * 4 * wallPlanes;
    int index[wallPlanes];
    float fraction[wallPlanes], d[wallPlanes];
    bool near[wallPlanes];
    for (int k = 0; k < wallPlanes; ++k)
    {
        const float* p = w + static_cast<std::ptrdiff_t>(4) * k;
        d[k] = p[0] * v.px[i] + p[1] * v.py[i] + p[2] * v.pz[i] + p[3];
        near[k] = TableSpot(d[k], v.wallStart, v.wallInvStep, v.wallSamples, index[k], fraction[k]);
        if (!near[k]) continue;
        const int s = index[k];
        const float f = fraction[k];
        rho += v.wallDensity[s] + (v.wallDensity[s + 1] - v.wallDensity[s]) * f;
        const float g = v.wallGradient[s] + (v.wallGradient[s + 1] - v.wallGradient[s]) * f;
        gx += g * p[0], gy += g * p[1], gz += g * p[2];
    }
    if (!near[0] || !near[1]) return;
    // Two walls both count the fluid that would lie behind both of them; take it off once, in full for
    // perpendicular walls (a floor and a side) and not at all for parallel ones.
    const float* n0 = w;
    const float* n1 = w + 4;
    const float cosine = n0[0] * n1[0] + n0[1] * n1[1] + n0[2] * n1[2];
    const float share = 1.0f - (cosine < 0 ? -cosine : cosine);
    int a, b;
    float fa, fb;
    if (!TableSpot(d[0], v.wallStart, v.cornerInvStep, cornerSamples, a, fa) ||
        !TableSpot(d[1], v.wallStart, v.cornerInvStep, cornerSamples, b, fb))
        return;
    auto sample = [&](const float* table, int x, int y)
    {
        const float* t = table + static_cast<std::ptrdiff_t>(x) * cornerSamples + y;
        const float lo = t[0] + (t[cornerSamples] - t[0]) * fa;
        const float hi = t[1] + (t[cornerSamples + 1] - t[1]) * fa;
        return lo + (hi - lo) * fb;
    };
    rho -= share * sample(v.cornerDensity, a, b);
    // The gradient table holds the part along the first wall's normal; swapping the walls gives the other.
    const float g0 = share * sample(v.cornerGradient, a, b);
    auto swapped = [&]()
    {
        const float* t = v.cornerGradient + static_cast<std::ptrdiff_t>(b) * cornerSamples + a;
        const float lo = t[0] + (t[cornerSamples] - t[0]) * fb;
        const float hi = t[1] + (t[cornerSamples + 1] - t[1]) * fb;
        return lo + (hi - lo) * fa;
    };
    const float g1 = share * swapped();
    gx -= g0 * n0[0] + g1 * n1[0], gy -= g0 * n0[1] + g1 * n1[1], gz -= g0 * n0[2] + g1 * n1[2];
}

/// Density and gradient share of the walls, the gradient kept for the position pass of the same iteration.
inline __attribute__((always_inline)) void WallTerms(const View& v, int i, float& rho, float& gx, float& gy,
                                                     float& gz)
{
    float wx = 0, wy = 0, wz = 0;
    AddWalls(v, i, rho, wx, wy, wz);
    float* kept = v.wallPush + 3 * static_cast<size_t>(i);
    kept[0] = wx, kept[1] = wy, kept[2] = wz;
    gx += wx, gy += wy, gz += wz;
}

/// The walls' push on a particle from its own constraint (the walls do not move).
inline __attribute__((always_inline)) void WallPush(const View& v, int i, float lambda, float& sx, float& sy,
                                                    float& sz)
{
    const float* kept = v.wallPush + 3 * static_cast<size_t>(i);
    sx += lambda * kept[0], sy += lambda * kept[1], sz += lambda * kept[2];
}

/// Neighbour lists of particles [begin, end) from the grid.
void Search(const View& v, int begin, int end);
/// Density, constraint gradients (kept per neighbour slot) and lambda.
void Lambda(const View& v, int begin, int end);
/// Position correction from the lambdas and the kept gradients, written to q.
void Delta(const View& v, int begin, int end);

/// Velocities of [begin, end) blended toward their neighbours' by each particle's viscosity.
void Viscosity(const View& v, int begin, int end);

/// Whether this processor runs the eight-lane copies.
bool HasWide();
void SearchWide(const View& v, int begin, int end);
void LambdaWide(const View& v, int begin, int end);
void DeltaWide(const View& v, int begin, int end);
void ViscosityWide(const View& v, int begin, int end);
} // namespace engine::FluidKernels
