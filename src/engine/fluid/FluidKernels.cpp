/*
 * Runs neighbour search, density constraint, position correction and velocity smoothing over
 * ranges of particles, four lanes at a time. Search() fills the lists the other passes read.
 * Lambda() leaves a multiplier per particle and a gradient per neighbour slot, and Delta()
 * combines them, so the multipliers of neighbours outside its own range must be finished too.
 * Within a pass a particle writes only its own slots and reads nothing that the pass writes for
 * others, so ranges can be worked in any order.
 */
#include "engine/fluid/FluidKernels.h"

#include "engine/fluid/FluidSimd.h"

#include <algorithm>

namespace engine::FluidKernels
{
using namespace FluidSimd;

namespace
{
// Finds how far the density exceeds 1 and divides that by the squared gradients: density 1.2 over
// a denominator of 4 gives a lambda of -0.05. Padding slots add nothing as long as the ghost lies
// at least h away, because both clamped kernel terms are then zero.
void LambdaOf(const View& v, int i)
{
    const float* __restrict x = v.px;
    const float* __restrict y = v.py;
    const float* __restrict z = v.pz;
    const size_t base = static_cast<size_t>(i) * maxNeighbours;
    const uint32_t* __restrict list = v.neighbours + base;
    float* __restrict pairs = v.pairs + 3 * base;
    const int n = v.neighbourCount[i];
    const F4 xi = Splat(x[i]), yi = Splat(y[i]), zi = Splat(z[i]);
    const F4 hh = Splat(v.h), hh2 = Splat(v.h2), zero = Splat(0.0f), tiny = Splat(1e-9f);
    F4 sumW = zero, sgx = zero, sgy = zero, sgz = zero, sumG2 = zero;
    for (int k = 0; k < n; k += 4)
    {
        const uint32_t j0 = list[k], j1 = list[k + 1], j2 = list[k + 2], j3 = list[k + 3];
        const F4 dx = xi - F4{x[j0], x[j1], x[j2], x[j3]};
        const F4 dy = yi - F4{y[j0], y[j1], y[j2], y[j3]};
        const F4 dz = zi - F4{z[j0], z[j1], z[j2], z[j3]};
        const F4 r2 = dx * dx + dy * dy + dz * dz;
        const F4 w = Max(hh2 - r2, zero);
        sumW += w * w * w;
        const F4 r = Sqrt(r2);
        const F4 hr = Max(hh - r, zero);
        const F4 hr2 = hr * hr;
        // Two particles at the same point have r = 0. The floor avoids the division by zero, and
        // the zero offsets then make the gradient zero.
        const F4 c = hr2 / Max(r, tiny);
        const F4 ex = c * dx, ey = c * dy, ez = c * dz;
        // Slot 12 is lane 4 of the second group: its x goes to 24 + 4 = 28, its y to 36 and its z
        // to 44.
        float* g = pairs + 3 * (k & ~7) + (k & 7);
        Store(g, ex);
        Store(g + 8, ey);
        Store(g + 16, ez);
        sgx += ex;
        sgy += ey;
        sgz += ez;
        // c divides by r, so the gradient's length is hr2 and its square needs no components.
        sumG2 += hr2 * hr2;
    }
    // Search() leaves the particle out of its own list, so its own weight is added here.
    float rho = (v.selfWeight + Sum(sumW)) * v.invLatticeSum;
    float gxs = Sum(sgx), gys = Sum(sgy), gzs = Sum(sgz);
    if (v.walls) WallTerms(v, i, rho, gxs, gys, gzs);
    v.density[i] = rho;
    // Only compression is corrected: a free surface must not pull its particles together.
    const float constraint = rho - 1.0f;
    if (constraint <= 0)
    {
        v.lambda[i] = 0;
        return;
    }
    // The squared sum stands for moving the particle itself, sumG2 for moving each neighbour.
    // Walls enter only the first, since they do not move.
    const float grad2 = v.gradScale * v.gradScale * (gxs * gxs + gys * gys + gzs * gzs + Sum(sumG2));
    v.lambda[i] = -constraint / (grad2 + v.relaxation);
}
} // namespace

void Search(const View& v, int begin, int end)
{
    const float* __restrict x = v.px;
    const float* __restrict y = v.py;
    const float* __restrict z = v.pz;
    const int* __restrict starts = v.cellStart;
    const uint32_t ghost = static_cast<uint32_t>(v.count);
    const F4 r2 = Splat(v.searchRadius2);
    const I4 lane{0, 1, 2, 3};
    for (int i = begin; i < end; ++i)
    {
        uint32_t* __restrict list = v.neighbours + static_cast<size_t>(i) * maxNeighbours;
        int n = 0;
        const F4 xi = Splat(x[i]), yi = Splat(y[i]), zi = Splat(z[i]);
        const int c = v.cellOf[i];
        // Undoes the cell numbering: with gridX 10 and gridY 5, cell 123 is x 3, y 2, z 2.
        const int ix = c % v.gridX, iy = (c / v.gridX) % v.gridY, iz = c / (v.gridX * v.gridY);
        const int x0 = std::max(ix - 1, 0), x1 = std::min(ix + 1, v.gridX - 1);
        const I4 self = SplatI(i);
        for (int zz = std::max(iz - 1, 0); zz <= std::min(iz + 1, v.gridZ - 1); ++zz)
            for (int yy = std::max(iy - 1, 0); yy <= std::min(iy + 1, v.gridY - 1); ++yy)
            {
                const int row = (zz * v.gridY + yy) * v.gridX;
                // Cells next to each other in x have consecutive numbers, so up to three of them
                // form one run of sorted particles. The end is read from the entry after the last
                // cell, which cellStart must therefore have.
                const int je = starts[row + x1 + 1];
                const I4 last = SplatI(je);
                for (int j = starts[row + x0]; j < je; j += 4)
                {
                    // Reads up to three slots past the run; the arrays are padded and those lanes masked.
                    const F4 dx = xi - Load(x + j), dy = yi - Load(y + j), dz = zi - Load(z + j);
                    const I4 idx = SplatI(j) + lane;
                    const I4 hit = (dx * dx + dy * dy + dz * dz < r2) & (idx < last) & (idx != self);
                    // Branch-free compaction: the hit lanes' indices are stored side by side.
                    const int bits = MaskBits(hit);
                    StoreI(list + n, SplatI(j) + compactLanes[bits]);
                    // A store writes four slots whatever the hit count. At the cap of 56 it
                    // reaches slot 59, still within the particle's 64, and further hits are
                    // dropped.
                    n = std::min(n + laneCount[bits], usableNeighbours);
                }
            }
        // Also overwrites what the last store left behind the hits in this group.
        while (n % laneGroup)
            list[n++] = ghost;
        v.neighbourCount[i] = static_cast<uint16_t>(n);
    }
}

void Lambda(const View& v, int begin, int end)
{
    for (int i = begin; i < end; ++i)
        LambdaOf(v, i);
}

void Delta(const View& v, int begin, int end)
{
    const float* __restrict lam = v.lambda;
    for (int i = begin; i < end; ++i)
    {
        const size_t base = static_cast<size_t>(i) * maxNeighbours;
        const uint32_t* __restrict list = v.neighbours + base;
        const float* __restrict pairs = v.pairs + 3 * base;
        const int n = v.neighbourCount[i];
        const F4 li = Splat(lam[i]);
        F4 sx = Splat(0.0f), sy = sx, sz = sx;
        for (int k = 0; k < n; k += 4)
        {
            // Adding both multipliers gives the two particles of a pair opposite corrections of
            // equal size, provided each lists the other.
            const F4 l = li + F4{lam[list[k]], lam[list[k + 1]], lam[list[k + 2]], lam[list[k + 3]]};
            const float* g = pairs + 3 * (k & ~7) + (k & 7);
            sx += l * Load(g);
            sy += l * Load(g + 8);
            sz += l * Load(g + 16);
        }
        float tx = Sum(sx), ty = Sum(sy), tz = Sum(sz);
        if (v.walls) WallPush(v, i, lam[i], tx, ty, tz);
        v.qx[i] = v.px[i] - v.gradScale * tx;
        v.qy[i] = v.py[i] - v.gradScale * ty;
        v.qz[i] = v.pz[i] - v.gradScale * tz;
    }
}
void Viscosity(const View& v, int begin, int end)
{
    const float* __restrict x = v.px;
    const float* __restrict y = v.py;
    const float* __restrict z = v.pz;
    const float* __restrict u = v.v4;
    const F4 hh2 = Splat(v.h2), zero = Splat(0.0f);
    for (int i = begin; i < end; ++i)
    {
        const float* ui = u + 4 * static_cast<size_t>(i);
        const float c = v.viscosity[i];
        // Particles without viscosity still need their velocity copied, because the result goes to
        // separate arrays.
        if (c <= 0)
        {
            v.vx[i] = ui[0], v.vy[i] = ui[1], v.vz[i] = ui[2];
            continue;
        }
        const uint32_t* __restrict list = v.neighbours + static_cast<size_t>(i) * maxNeighbours;
        const int n = v.neighbourCount[i];
        const F4 xi = Splat(x[i]), yi = Splat(y[i]), zi = Splat(z[i]);
        const F4 ux = Splat(ui[0]), uy = Splat(ui[1]), uz = Splat(ui[2]);
        F4 sx = zero, sy = zero, sz = zero;
        for (int k = 0; k < n; k += 4)
        {
            const uint32_t j0 = list[k], j1 = list[k + 1], j2 = list[k + 2], j3 = list[k + 3];
            const F4 dx = xi - F4{x[j0], x[j1], x[j2], x[j3]};
            const F4 dy = yi - F4{y[j0], y[j1], y[j2], y[j3]};
            const F4 dz = zi - F4{z[j0], z[j1], z[j2], z[j3]};
            const F4 w = Max(hh2 - (dx * dx + dy * dy + dz * dz), zero);
            const F4 ww = w * w * w;
            sx += ww * (F4{u[4 * j0], u[4 * j1], u[4 * j2], u[4 * j3]} - ux);
            sy += ww * (F4{u[4 * j0 + 1], u[4 * j1 + 1], u[4 * j2 + 1], u[4 * j3 + 1]} - uy);
            sz += ww * (F4{u[4 * j0 + 2], u[4 * j1 + 2], u[4 * j2 + 2], u[4 * j3 + 2]} - uz);
        }
        // Away from walls, at density 1, the scaled neighbour weights add up to less than 1 when
        // selfWeight is positive, so a viscosity from 0 to 1 gives a weighted mean of the
        // velocities.
        const float s = c * v.invLatticeSum;
        v.vx[i] = ui[0] + s * Sum(sx);
        v.vy[i] = ui[1] + s * Sum(sy);
        v.vz[i] = ui[2] + s * Sum(sz);
    }
}
} // namespace engine::FluidKernels
