

/*
 * Provides the four kernel passes in eight lanes where AVX2 and FMA can be compiled in, and
 * elsewhere forwards the same names to the portable passes; HasWide() tells which case holds. The
 * search goes particle by particle, while the other passes sum each particle's neighbours first
 * and then finish up to eight particles together. They share the portable passes' list and
 * gradient layouts but read neighbour positions from p4, which must therefore agree with px, py
 * and pz. The position pass can also push particles out of their walls and fill q4.
 */
#include "engine/fluid/FluidKernels.h"
#include "engine/fluid/FluidSimd.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>

// Everything below is compiled for AVX2 and FMA and only called when the processor has them. It uses no
// library templates, so no shared inline code is ever emitted with these instructions.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2,fma"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2,fma")
#endif

namespace engine::FluidKernels
{
namespace
{
// Comparing two of these vectors gives an integer vector with all bits set in the lanes that hold,
// so masks can be joined with & and reinterpreted as floats.
typedef float F8 __attribute__((vector_size(32)));
typedef int I8 __attribute__((vector_size(32)));

inline F8 Splat8(float v)
{
    return F8{v, v, v, v, v, v, v, v};
}
inline I8 SplatInt8(int v)
{
    return I8{v, v, v, v, v, v, v, v};
}
inline F8 Load8(const float* p)
{
    return (F8)_mm256_loadu_ps(p);
}
inline void Store8(float* p, F8 v)
{
    _mm256_storeu_ps(p, (__m256)v);
}
// The scale of 4 makes the index count floats. All eight lanes are read, so even a lane whose
// result is thrown away needs an index inside the table.
inline F8 Gather8(const float* base, I8 index)
{
    return (F8)_mm256_i32gather_ps(base, (__m256i)index, 4);
}
inline F8 Max8(F8 a, F8 b)
{
    return (F8)_mm256_max_ps((__m256)a, (__m256)b);
}
// Eight points (x, y, z, pad) picked by index, turned into one vector per coordinate.
inline void LoadPoints(const float* p4, const uint32_t* j, F8& x, F8& y, F8& z)
{
    // Puts point k in the low half and point m in the high half. The unpacks and shuffles below
    // work within halves, so pairing 0 with 4, 1 with 5 and so on brings the lanes out in order.
    auto row = [p4, j](int k, int m)
    {
        return _mm256_insertf128_ps(_mm256_castps128_ps256(_mm_loadu_ps(p4 + 4 * size_t(j[k]))),
                                    _mm_loadu_ps(p4 + 4 * size_t(j[m])), 1);
    };
    const __m256 a = row(0, 4), b = row(1, 5), c = row(2, 6), d = row(3, 7);
    // In the low half t0 holds x0 x1 y0 y1 and t1 holds x2 x3 y2 y3. Selector 0x44 joins their
    // first pairs into x0 to x3, and 0xEE their second pairs into y0 to y3. The high halves do the
    // same for points 4 to 7, and the pad is dropped.
    const __m256 t0 = _mm256_unpacklo_ps(a, b), t1 = _mm256_unpacklo_ps(c, d);
    const __m256 t2 = _mm256_unpackhi_ps(a, b), t3 = _mm256_unpackhi_ps(c, d);
    x = (F8)_mm256_shuffle_ps(t0, t1, 0x44);
    y = (F8)_mm256_shuffle_ps(t0, t1, 0xEE);
    z = (F8)_mm256_shuffle_ps(t2, t3, 0x44);
}

inline int MinInt(int a, int b)
{
    return a < b ? a : b;
}
inline int MaxInt(int a, int b)
{
    return a > b ? a : b;
}

// Appends the hits among slots j to j + 7, one half at a time. With j = 40 and bits 00100101, the
// low half adds 40 and 42 and the high half adds 45, so n grows by 3.
inline void AppendHits(uint32_t* list, int& n, int j, int bits)
{
    const int lo = bits & 15, hi = bits >> 4;
    __m128i a = _mm_add_epi32(
        _mm_set1_epi32(j), _mm_loadu_si128(reinterpret_cast<const __m128i*>(&FluidSimd::compactLanes[lo])));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(list + n), a);
    n += FluidSimd::laneCount[lo];
    __m128i b =
        _mm_add_epi32(_mm_set1_epi32(j + 4),
                      _mm_loadu_si128(reinterpret_cast<const __m128i*>(&FluidSimd::compactLanes[hi])));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(list + n), b);
    // The count is capped only after both stores. Starting from 56, the first can raise it to 60
    // and the second then writes slots 60 to 63, the last ones the particle has.
    n = MinInt(n + FluidSimd::laneCount[hi], usableNeighbours);
}

// Lane k of the result is the sum of v[k]'s lanes, added up in the same order for every k.
inline F8 SumEach(const F8* v)
{
    const __m256 a = _mm256_hadd_ps((__m256)v[0], (__m256)v[1]),
                 b = _mm256_hadd_ps((__m256)v[2], (__m256)v[3]);
    const __m256 c = _mm256_hadd_ps((__m256)v[4], (__m256)v[5]),
                 d = _mm256_hadd_ps((__m256)v[6], (__m256)v[7]);
    // Each half of ab now holds half-sums for v[0] to v[3], and cd those for v[4] to v[7].
    // Selector 0x20 joins the low halves and 0x31 the high ones, and their sum completes all
    // eight. Every entry of v is read, so callers fill unused ones with zero.
    const __m256 ab = _mm256_hadd_ps(a, b), cd = _mm256_hadd_ps(c, d);
    return (F8)_mm256_add_ps(_mm256_permute2f128_ps(ab, cd, 0x20), _mm256_permute2f128_ps(ab, cd, 0x31));
}

// Particles are finished eight at a time (sums, walls, lambdas), so that those steps run across lanes. A
// block at the end of a range has fewer: its missing lanes repeat the last particle and are not stored.
constexpr int block = 8;

inline F8 LoadBlock(const float* a, int b, int m)
{
    if (m == block) return Load8(a + b);
    // With b = 16 and m = 3 the lanes hold entries 16, 17, 18 and then 18 five more times, so
    // nothing past the range is read.
    F8 r;
    for (int l = 0; l < block; ++l)
        r[l] = a[b + (l < m ? l : m - 1)];
    return r;
}
inline void StoreBlock(float* a, int b, int m, F8 v)
{
    if (m == block)
    {
        Store8(a + b, v);
        return;
    }
    // Stops at m so that entries after the range keep their values.
    for (int l = 0; l < m; ++l)
        a[b + l] = v[l];
}
inline I8 ToIndex(F8 u)
{
    // Truncation equals rounding down here, because TableSpot8 passes no negative values.
    return (I8)_mm256_cvttps_epi32((__m256)u);
}
inline F8 Select(F8 mask, F8 a, F8 b)
{
    // The blend takes its second operand where the mask is set, hence the swapped order of a and
    // b.
    return (F8)_mm256_blendv_ps((__m256)b, (__m256)a, (__m256)mask);
}
inline bool Any(F8 mask)
{
    return _mm256_movemask_ps((__m256)mask) != 0;
}

// Eight lanes of TableSpot: the index and fraction where inside the table (mask set), else index 0.
inline F8 TableSpot8(F8 d, float start, float invStep, int n, I8& index, F8& fraction)
{
    F8 u = (d - Splat8(start)) * Splat8(invStep);
    // The ordered comparison is false for NaN, which puts such a lane outside the table as the
    // scalar test does.
    const F8 near = (F8)_mm256_cmp_ps((__m256)u, (__m256)Splat8(float(n - 1)), _CMP_LT_OQ);
    // Lanes outside fall back to 0 so that gathers stay within the table; callers mask their
    // results. Inside, the index is at most n - 2, which keeps index + 1 valid: with 24 samples, u
    // = 22.6 gives index 22 and fraction 0.6.
    u = Select(near, Max8(u, Splat8(0.0f)), Splat8(0.0f));
    index = ToIndex(u);
    fraction = u - (F8)_mm256_cvtepi32_ps((__m256i)index);
    return near;
}
// Bilinear sample of a cornerSamples-square table at (x + fx, y + fy), as the scalar corner sampling does.
inline F8 CornerSample8(const float* table, I8 x, F8 fx, I8 y, F8 fy)
{
    // For x = 2 and y = 5 the four corners are entries 53, 77, 54 and 78, as one step in x skips a
    // row of 24.
    const I8 at = x * SplatInt8(cornerSamples) + y;
    const F8 t00 = Gather8(table, at), t10 = Gather8(table, at + SplatInt8(cornerSamples));
    const F8 t01 = Gather8(table, at + SplatInt8(1)), t11 = Gather8(table, at + SplatInt8(cornerSamples + 1));
    const F8 lo = t00 + (t10 - t00) * fx, hi = t01 + (t11 - t01) * fx;
    return lo + (hi - lo) * fy;
}

// The walls' share of the density and gradient of particles [b, b + m), as WallTerms does one at a time;
// the gradient is also kept for the position pass.
struct Planes8
{
    F8 n0x, n0y, n0z, c0, n1x, n1y, n1z, c1;
};

// The two planes of each particle, one row of eight floats per particle, turned into one vector each.
inline Planes8 LoadPlanes8(const View& v, int b, int m)
{
    __m256 r[block];
    // Missing lanes repeat the last particle's planes, so no row past the range is read.
    for (int l = 0; l < block; ++l)
        r[l] = _mm256_loadu_ps(v.walls + static_cast<size_t>(b + (l < m ? l : m - 1)) * 4 * wallPlanes);
    // An eight by eight transpose. The unpacks and shuffles collect one component for four
    // particles in each half, the first plane's low and the second plane's high. The final
    // permutes join particles 0 to 3 with 4 to 7, selector 0x20 for the first plane and 0x31 for
    // the second.
    const __m256 t0 = _mm256_unpacklo_ps(r[0], r[1]), t1 = _mm256_unpackhi_ps(r[0], r[1]);
    const __m256 t2 = _mm256_unpacklo_ps(r[2], r[3]), t3 = _mm256_unpackhi_ps(r[2], r[3]);
    const __m256 t4 = _mm256_unpacklo_ps(r[4], r[5]), t5 = _mm256_unpackhi_ps(r[4], r[5]);
    const __m256 t6 = _mm256_unpacklo_ps(r[6], r[7]), t7 = _mm256_unpackhi_ps(r[6], r[7]);
    const __m256 u0 = _mm256_shuffle_ps(t0, t2, 0x44), u1 = _mm256_shuffle_ps(t0, t2, 0xEE);
    const __m256 u2 = _mm256_shuffle_ps(t1, t3, 0x44), u3 = _mm256_shuffle_ps(t1, t3, 0xEE);
    const __m256 u4 = _mm256_shuffle_ps(t4, t6, 0x44), u5 = _mm256_shuffle_ps(t4, t6, 0xEE);
    const __m256 u6 = _mm256_shuffle_ps(t5, t7, 0x44), u7 = _mm256_shuffle_ps(t5, t7, 0xEE);
    const F8 n0x = (F8)_mm256_permute2f128_ps(u0, u4, 0x20), n0y = (F8)_mm256_permute2f128_ps(u1, u5, 0x20);
    const F8 n0z = (F8)_mm256_permute2f128_ps(u2, u6, 0x20), c0 = (F8)_mm256_permute2f128_ps(u3, u7, 0x20);
    const F8 n1x = (F8)_mm256_permute2f128_ps(u0, u4, 0x31), n1y = (F8)_mm256_permute2f128_ps(u1, u5, 0x31);
    const F8 n1z = (F8)_mm256_permute2f128_ps(u2, u6, 0x31), c1 = (F8)_mm256_permute2f128_ps(u3, u7, 0x31);
    return {n0x, n0y, n0z, c0, n1x, n1y, n1z, c1};
}

void WallTerms8(const View& v, int b, int m, F8 px, F8 py, F8 pz, F8& rho, F8& gx, F8& gy, F8& gz)
{
    const Planes8 planes = LoadPlanes8(v, b, m);
    const F8 n0x = planes.n0x, n0y = planes.n0y, n0z = planes.n0z, c0 = planes.c0;
    const F8 n1x = planes.n1x, n1y = planes.n1y, n1z = planes.n1z, c1 = planes.c1;
    const F8 zero = Splat8(0.0f);
    const F8 d0 = n0x * px + n0y * py + n0z * pz + c0, d1 = n1x * px + n1y * py + n1z * pz + c1;
    I8 i0, i1;
    F8 f0, f1;
    const F8 near0 = TableSpot8(d0, v.wallStart, v.wallInvStep, v.wallSamples, i0, f0);
    const F8 near1 = TableSpot8(d1, v.wallStart, v.wallInvStep, v.wallSamples, i1, f1);
    // Summed apart from gx, gy and gz, because wallPush must hold the walls' part alone.
    F8 wx = zero, wy = zero, wz = zero;
    auto plane = [&](F8 near, I8 index, F8 f, F8 nx, F8 ny, F8 nz)
    {
        // Saves the four gathers when no particle of the block is near this wall.
        if (!Any(near)) return;
        const I8 next = index + SplatInt8(1);
        const F8 da = Gather8(v.wallDensity, index), db = Gather8(v.wallDensity, next);
        const F8 ga = Gather8(v.wallGradient, index), gb = Gather8(v.wallGradient, next);
        // Far lanes gathered entry 0, so they have to be masked to zero before they are added.
        rho += Select(near, da + (db - da) * f, zero);
        const F8 g = Select(near, ga + (gb - ga) * f, zero);
        wx += g * nx, wy += g * ny, wz += g * nz;
    };
    plane(near0, i0, f0, n0x, n0y, n0z);
    plane(near1, i1, f1, n1x, n1y, n1z);
    // Where both walls are near, the fluid behind both is counted once (see AddWalls).
    F8 both = (F8)_mm256_and_ps((__m256)near0, (__m256)near1);
    if (Any(both))
    {
        I8 a, bb;
        F8 fa, fb;
        const F8 nearA = TableSpot8(d0, v.wallStart, v.cornerInvStep, cornerSamples, a, fa);
        const F8 nearB = TableSpot8(d1, v.wallStart, v.cornerInvStep, cornerSamples, bb, fb);
        // The corner table has its own step and may end before the wall tables do. Lanes beyond it
        // take nothing off, like the early return in AddWalls.
        both = (F8)_mm256_and_ps(_mm256_and_ps((__m256)both, (__m256)nearA), (__m256)nearB);
        if (Any(both))
        {
            const F8 cosine = n0x * n1x + n0y * n1y + n0z * n1z;
            // Clearing the sign bit gives the absolute value, so cosines of 0.25 and -0.25 both
            // leave a share of 0.75.
            const F8 share = Splat8(1.0f) - (F8)_mm256_andnot_ps(_mm256_set1_ps(-0.0f), (__m256)cosine);
            rho -= Select(both, share * CornerSample8(v.cornerDensity, a, fa, bb, fb), zero);
            const F8 g0 = Select(both, share * CornerSample8(v.cornerGradient, a, fa, bb, fb), zero);
            const F8 g1 = Select(both, share * CornerSample8(v.cornerGradient, bb, fb, a, fa), zero);
            wx -= g0 * n0x + g1 * n1x, wy -= g0 * n0y + g1 * n1y, wz -= g0 * n0z + g1 * n1z;
        }
    }
    // Stored as three floats per particle, the layout WallPush reads, and only for the m real
    // lanes.
    for (int l = 0; l < m; ++l)
    {
        float* kept = v.wallPush + 3 * static_cast<size_t>(b + l);
        kept[0] = wx[l], kept[1] = wy[l], kept[2] = wz[l];
    }
    gx += wx, gy += wy, gz += wz;
}

// The neighbour sums of one particle: density, the gradient's sum and its squares, the kernel gradients kept
// per slot.
inline __attribute__((always_inline)) void LambdaSums(const View& v, int i, F8& sumW, F8& sumG2, F8& sgx,
                                                      F8& sgy, F8& sgz)
{
    const size_t base = static_cast<size_t>(i) * maxNeighbours;
    const uint32_t* __restrict list = v.neighbours + base;
    float* __restrict pairs = v.pairs + 3 * base;
    const int n = v.neighbourCount[i];
    const F8 xi = Splat8(v.px[i]), yi = Splat8(v.py[i]), zi = Splat8(v.pz[i]);
    // The floor applies to the squared distance here, so it is 1e-18, the square of the portable
    // pass's 1e-9.
    const F8 hh = Splat8(v.h), hh2 = Splat8(v.h2), zero = Splat8(0.0f), tiny = Splat8(1e-18f);
    const F8 half = Splat8(0.5f), threeHalves = Splat8(1.5f);
    sumW = zero, sgx = zero, sgy = zero, sgz = zero, sumG2 = zero;
    for (int k = 0; k < n; k += 8)
    {
        F8 nx, ny, nz;
        // Padding slots load the ghost's entry, so p4 needs one at index count.
        LoadPoints(v.p4, list + k, nx, ny, nz);
        const F8 dx = xi - nx, dy = yi - ny, dz = zi - nz;
        const F8 r2 = dx * dx + dy * dy + dz * dz;
        const F8 w = Max8(hh2 - r2, zero);
        sumW += w * w * w;
        // 1/r from the estimate plus one Newton step (about 23 bits), cheaper than a square root and a
        // divide.
        const F8 q = Max8(r2, tiny);
        F8 inv = (F8)_mm256_rsqrt_ps((__m256)q);
        // For q = 4 an estimate of 0.499 becomes 0.499 * (1.5 - 2 * 0.249001), about 0.499997,
        // against the exact 0.5.
        inv = inv * (threeHalves - half * q * inv * inv);
        // Uses the unclamped r2, so coincident particles get r = 0 and, their offsets being zero
        // as well, no gradient.
        const F8 r = r2 * inv;
        const F8 hr = Max8(hh - r, zero);
        const F8 hr2 = hr * hr;
        const F8 c = hr2 * inv;
        const F8 ex = c * dx, ey = c * dy, ez = c * dz;
        // k is a multiple of eight, so 3 * k is where the group's block of 24 floats starts.
        Store8(pairs + 3 * k, ex);
        Store8(pairs + 3 * k + 8, ey);
        Store8(pairs + 3 * k + 16, ez);
        sgx += ex;
        sgy += ey;
        sgz += ez;
        sumG2 += hr2 * hr2;
    }
}
} // namespace

void SearchWide(const View& v, int begin, int end)
{
    const float cell = v.cellSize;
    const float* __restrict x = v.px;
    const float* __restrict y = v.py;
    const float* __restrict z = v.pz;
    const int* __restrict starts = v.cellStart;
    const uint32_t ghost = static_cast<uint32_t>(v.count);
    const F8 hh2 = Splat8(v.searchRadius2);
    const I8 lane{0, 1, 2, 3, 4, 5, 6, 7};
    for (int i = begin; i < end; ++i)
    {
        uint32_t* __restrict list = v.neighbours + static_cast<size_t>(i) * maxNeighbours;
        int n = 0;
        const F8 xi = Splat8(x[i]), yi = Splat8(y[i]), zi = Splat8(z[i]);
        const int c = v.cellOf[i];
        const int ix = c % v.gridX, iy = (c / v.gridX) % v.gridY, iz = c / (v.gridX * v.gridY);
        const int x0 = MaxInt(ix - 1, 0), x1 = MinInt(ix + 1, v.gridX - 1);
        const I8 self = SplatInt8(i);
        const float pyi = y[i], pzi = z[i];
        for (int zz = MaxInt(iz - 1, 0); zz <= MinInt(iz + 1, v.gridZ - 1); ++zz)
        {
            // Gap between the particle and this slab of cells (border cells reach to infinity).
            const float z0 = v.originZ + zz * cell;
            // With cells of size 1 and a particle at 3.3, the slab starting at 2 is 3.3 - 2 - 1 =
            // 0.3 away and the one starting at 4 is 0.7 away. The particle's own slab counts as 0.
            const float gz =
                zz < iz && zz > 0 ? pzi - z0 - cell : (zz > iz && zz < v.gridZ - 1 ? z0 - pzi : 0.0f);
            for (int yy = MaxInt(iy - 1, 0); yy <= MinInt(iy + 1, v.gridY - 1); ++yy)
            {
                const float y0 = v.originY + yy * cell;
                const float gy =
                    yy < iy && yy > 0 ? pyi - y0 - cell : (yy > iy && yy < v.gridY - 1 ? y0 - pyi : 0.0f);
                // Skips a row whose nearest edge is out of reach: with a search radius of 1, gaps
                // of 0.8 and 0.7 give 0.64 + 0.49 = 1.13. Both gaps must be positive, since
                // squaring would turn a negative one into a distance; only the diagonal rows can
                // thus be skipped.
                if (gy > 0 && gz > 0 && gy * gy + gz * gz >= v.searchRadius2) continue;
                const int row = (zz * v.gridY + yy) * v.gridX;
                const int je = starts[row + x1 + 1];
                const I8 last = SplatInt8(je);
                for (int j = starts[row + x0]; j < je; j += 8)
                {
                    // Loads up to seven slots past the end of the run, so the arrays need that
                    // much readable padding; the idx < last test drops those lanes.
                    const F8 dx = xi - Load8(x + j), dy = yi - Load8(y + j), dz = zi - Load8(z + j);
                    const I8 idx = SplatInt8(j) + lane;
                    const I8 hit = (dx * dx + dy * dy + dz * dz < hh2) & (idx < last) & (idx != self);
                    AppendHits(list, n, j, _mm256_movemask_ps((__m256)hit));
                }
            }
        }
        // The eight-lane loops have no remainder case and rely on this padding to whole groups.
        while (n % laneGroup)
            list[n++] = ghost;
        v.neighbourCount[i] = static_cast<uint16_t>(n);
    }
}

void LambdaWide(const View& v, int begin, int end)
{
    const F8 zero = Splat8(0.0f);
    for (int b = begin; b < end; b += block)
    {
        const int m = end - b < block ? end - b : block;
        F8 w[block], g2[block], gx[block], gy[block], gz[block];
        // Neighbour sums stay one vector per particle until SumEach reduces all eight together, so
        // the lanes of a short block are zeroed.
        for (int l = 0; l < block; ++l)
        {
            if (l < m)
                LambdaSums(v, b + l, w[l], g2[l], gx[l], gy[l], gz[l]);
            else
                w[l] = g2[l] = gx[l] = gy[l] = gz[l] = zero;
        }
        F8 rho = (Splat8(v.selfWeight) + SumEach(w)) * Splat8(v.invLatticeSum);
        F8 sgx = SumEach(gx), sgy = SumEach(gy), sgz = SumEach(gz);
        if (v.walls)
            WallTerms8(v, b, m, LoadBlock(v.px, b, m), LoadBlock(v.py, b, m), LoadBlock(v.pz, b, m), rho, sgx,
                       sgy, sgz);
        StoreBlock(v.density, b, m, rho);
        // Only compression is corrected: a free surface must not pull its particles together.
        const F8 constraint = rho - Splat8(1.0f);
        const F8 gs2 = Splat8(v.gradScale * v.gradScale);
        const F8 grad2 = gs2 * (sgx * sgx + sgy * sgy + sgz * sgz + SumEach(g2));
        const F8 pressed = (F8)_mm256_cmp_ps((__m256)constraint, (__m256)zero, _CMP_GT_OQ);
        // All lanes divide and the mask then chooses: density 0.9 gives 0, while 1.1 over a
        // denominator of 2 gives -0.05.
        StoreBlock(v.lambda, b, m, Select(pressed, -constraint / (grad2 + Splat8(v.relaxation)), zero));
    }
}

void DeltaWide(const View& v, int begin, int end)
{
    const float* __restrict lam = v.lambda;
    const F8 zero = Splat8(0.0f);
    for (int b = begin; b < end; b += block)
    {
        const int m = end - b < block ? end - b : block;
        F8 sx[block], sy[block], sz[block];
        for (int l = 0; l < block; ++l)
        {
            sx[l] = sy[l] = sz[l] = zero;
            if (l >= m) continue;
            const int i = b + l;
            const size_t base = static_cast<size_t>(i) * maxNeighbours;
            const uint32_t* __restrict list = v.neighbours + base;
            const float* __restrict pairs = v.pairs + 3 * base;
            const int n = v.neighbourCount[i];
            const F8 li = Splat8(lam[i]);
            F8 ax = zero, ay = zero, az = zero;
            for (int k = 0; k < n; k += 8)
            {
                const uint32_t* jj = list + k;
                // Padding slots read the ghost's lambda, which has to be finite: their gradient is
                // zero, but zero times infinity would be NaN.
                const F8 l8 = li + F8{lam[jj[0]], lam[jj[1]], lam[jj[2]], lam[jj[3]],
                                      lam[jj[4]], lam[jj[5]], lam[jj[6]], lam[jj[7]]};
                ax += l8 * Load8(pairs + 3 * k);
                ay += l8 * Load8(pairs + 3 * k + 8);
                az += l8 * Load8(pairs + 3 * k + 16);
            }
            sx[l] = ax, sy[l] = ay, sz[l] = az;
        }
        F8 tx = SumEach(sx), ty = SumEach(sy), tz = SumEach(sz);
        if (v.walls)
        {
            // The walls' push on each particle from its own constraint.
            F8 kx, ky, kz;
            for (int l = 0; l < block; ++l)
            {
                // This is the gradient WallTerms8 kept, so LambdaWide has to have run on the same
                // particles and walls before.
                const float* kept = v.wallPush + 3 * static_cast<size_t>(b + (l < m ? l : m - 1));
                kx[l] = kept[0], ky[l] = kept[1], kz[l] = kept[2];
            }
            const F8 li = LoadBlock(lam, b, m);
            tx += li * kx, ty += li * ky, tz += li * kz;
        }
        const F8 gs = Splat8(v.gradScale);
        F8 qx = LoadBlock(v.px, b, m) - gs * tx, qy = LoadBlock(v.py, b, m) - gs * ty,
           qz = LoadBlock(v.pz, b, m) - gs * tz;
        // Without the request q4 is left untouched and the caller projects and fills it.
        if (!v.isProjectingOnWalls)
        {
            StoreBlock(v.qx, b, m, qx);
            StoreBlock(v.qy, b, m, qy);
            StoreBlock(v.qz, b, m, qz);
            continue;
        }
        if (v.walls)
        {
            // The nearest walls stand in for the colliders, one after the other (see the solver's
            // ProjectOnWalls).
            const Planes8 w = LoadPlanes8(v, b, m);
            const F8 r = Splat8(v.radius);
            auto project = [&](F8 nx, F8 ny, F8 nz, F8 c)
            {
                const F8 d = nx * qx + ny * qy + nz * qz + c;
                // With a radius of 0.1 and a distance of 0.04 the particle moves 0.06 along the
                // normal, which has to be of unit length for it to end exactly at the radius.
                const F8 push = Select((F8)_mm256_cmp_ps((__m256)d, (__m256)r, _CMP_LT_OQ), r - d, zero);
                qx += nx * push, qy += ny * push, qz += nz * push;
            };
            project(w.n0x, w.n0y, w.n0z, w.c0);
            // Works on the position the first plane has already moved, so the second plane
            // prevails where the two disagree.
            project(w.n1x, w.n1y, w.n1z, w.c1);
        }
        StoreBlock(v.qx, b, m, qx);
        StoreBlock(v.qy, b, m, qy);
        StoreBlock(v.qz, b, m, qz);
        // Filled even when there are no walls, as the request covers the interleaved copy too.
        for (int l = 0; l < m; ++l)
        {
            float* q = v.q4 + 4 * static_cast<size_t>(b + l);
            q[0] = qx[l], q[1] = qy[l], q[2] = qz[l], q[3] = 0;
        }
    }
}

void ViscosityWide(const View& v, int begin, int end)
{
    const float* __restrict u = v.v4;
    const F8 hh2 = Splat8(v.h2), zero = Splat8(0.0f);
    for (int b = begin; b < end; b += block)
    {
        const int m = end - b < block ? end - b : block;
        F8 sx[block], sy[block], sz[block], ux, uy, uz;
        for (int l = 0; l < block; ++l)
        {
            // Missing lanes repeat the last particle's velocity but leave their sums at zero.
            const int i = b + (l < m ? l : m - 1);
            const float* ui = u + 4 * static_cast<size_t>(i);
            ux[l] = ui[0], uy[l] = ui[1], uz[l] = ui[2];
            sx[l] = sy[l] = sz[l] = zero;
            // Skips the neighbour loop for particles that are not smoothed; written this way, the
            // test also skips a NaN viscosity.
            if (l >= m || !(v.viscosity[i] > 0)) continue;
            const uint32_t* __restrict list = v.neighbours + static_cast<size_t>(i) * maxNeighbours;
            const int n = v.neighbourCount[i];
            const F8 xi = Splat8(v.px[i]), yi = Splat8(v.py[i]), zi = Splat8(v.pz[i]);
            const F8 uxi = Splat8(ui[0]), uyi = Splat8(ui[1]), uzi = Splat8(ui[2]);
            F8 ax = zero, ay = zero, az = zero;
            for (int k = 0; k < n; k += 8)
            {
                F8 nx, ny, nz, wx, wy, wz;
                LoadPoints(v.p4, list + k, nx, ny, nz);
                // Velocities are stored four floats apart like the positions, so the same loader
                // serves both. Padding slots read the ghost's velocity, which must be finite for
                // its zero weight to cancel it.
                LoadPoints(u, list + k, wx, wy, wz);
                const F8 dx = xi - nx, dy = yi - ny, dz = zi - nz;
                const F8 w = Max8(hh2 - (dx * dx + dy * dy + dz * dz), zero);
                const F8 ww = w * w * w;
                ax += ww * (wx - uxi);
                ay += ww * (wy - uyi);
                az += ww * (wz - uzi);
            }
            sx[l] = ax, sy[l] = ay, sz[l] = az;
        }
        const F8 c = LoadBlock(v.viscosity, b, m);
        const F8 s = c * Splat8(v.invLatticeSum);
        const F8 smooth = (F8)_mm256_cmp_ps((__m256)c, (__m256)zero, _CMP_GT_OQ);
        // Unsmoothed lanes take their old velocity unchanged, as in the scalar pass.
        StoreBlock(v.vx, b, m, Select(smooth, ux + s * SumEach(sx), ux));
        StoreBlock(v.vy, b, m, Select(smooth, uy + s * SumEach(sy), uy));
        StoreBlock(v.vz, b, m, Select(smooth, uz + s * SumEach(sz), uz));
    }
}
} // namespace engine::FluidKernels

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

namespace engine::FluidKernels
{
// Stands after the target options are popped, because it has to run on processors without these
// instructions.
bool HasWide()
{
    // Both features are required since the code above is compiled for both. The static asks the
    // processor once and keeps the answer.
    static const bool has = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
    return has;
}
} // namespace engine::FluidKernels

#else

namespace engine::FluidKernels
{
bool HasWide()
{
    return false;
}
void SearchWide(const View& v, int begin, int end)
{
    Search(v, begin, end);
}
void LambdaWide(const View& v, int begin, int end)
{
    Lambda(v, begin, end);
}
// The portable pass ignores isProjectingOnWalls and does not write q4, so here the caller has to
// do both itself.
void DeltaWide(const View& v, int begin, int end)
{
    Delta(v, begin, end);
}
void ViscosityWide(const View& v, int begin, int end)
{
    Viscosity(v, begin, end);
}
} // namespace engine::FluidKernels

#endif
