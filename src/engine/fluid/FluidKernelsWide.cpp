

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
inline I8 LoadInt8(const uint32_t* p)
{
    return (I8)_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}
inline void Store8(float* p, F8 v)
{
    _mm256_storeu_ps(p, (__m256)v);
}
inline F8 Gather8(const float* base, I8 index)
{
    return (F8)_mm256_i32gather_ps(base, (__m256i)index, 4);
}
inline F8 Max8(F8 a, F8 b)
{
    return (F8)_mm256_max_ps((__m256)a, (__m256)b);
}
inline float Sum8(F8 v)
{
    return ((v[0] + v[4]) + (v[1] + v[5])) + ((v[2] + v[6]) + (v[3] + v[7]));
}
// Eight points (x, y, z, pad) picked by index, turned into one vector per coordinate.
inline void LoadPoints(const float* p4, const uint32_t* j, F8& x, F8& y, F8& z)
{
    auto row = [p4, j](int k, int m)
    {
        return _mm256_insertf128_ps(_mm256_castps128_ps256(_mm_loadu_ps(p4 + 4 * size_t(j[k]))),
                                    _mm_loadu_ps(p4 + 4 * size_t(j[m])), 1);
    };
    const __m256 a = row(0, 4), b = row(1, 5), c = row(2, 6), d = row(3, 7);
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
    n = MinInt(n + FluidSimd::laneCount[hi], usableNeighbours);
}

void LambdaOf8(const View& v, int i)
{
    const float* __restrict x = v.px;
    const float* __restrict y = v.py;
    const float* __restrict z = v.pz;
    const size_t base = static_cast<size_t>(i) * maxNeighbours;
    const uint32_t* __restrict list = v.neighbours + base;
    float* __restrict gxo = v.pairX + base;
    float* __restrict gyo = v.pairY + base;
    float* __restrict gzo = v.pairZ + base;
    const int n = v.neighbourCount[i];
    const F8 xi = Splat8(x[i]), yi = Splat8(y[i]), zi = Splat8(z[i]);
    const F8 hh = Splat8(v.h), hh2 = Splat8(v.h2), zero = Splat8(0.0f), tiny = Splat8(1e-18f);
    const F8 half = Splat8(0.5f), threeHalves = Splat8(1.5f);
    F8 sumW = zero, sgx = zero, sgy = zero, sgz = zero, sumG2 = zero;
    for (int k = 0; k < n; k += 8)
    {
        const uint32_t* jj = list + k;
        F8 nx, ny, nz;
        LoadPoints(v.p4, jj, nx, ny, nz);
        const F8 dx = xi - nx, dy = yi - ny, dz = zi - nz;
        const F8 r2 = dx * dx + dy * dy + dz * dz;
        const F8 w = Max8(hh2 - r2, zero);
        sumW += w * w * w;
        // 1/r from the estimate plus one Newton step (about 23 bits), cheaper than a square root and a
        // divide.
        const F8 q = Max8(r2, tiny);
        F8 inv = (F8)_mm256_rsqrt_ps((__m256)q);
        inv = inv * (threeHalves - half * q * inv * inv);
        const F8 r = r2 * inv;
        const F8 hr = Max8(hh - r, zero);
        const F8 hr2 = hr * hr;
        const F8 c = hr2 * inv;
        const F8 ex = c * dx, ey = c * dy, ez = c * dz;
        Store8(gxo + k, ex);
        Store8(gyo + k, ey);
        Store8(gzo + k, ez);
        sgx += ex;
        sgy += ey;
        sgz += ez;
        sumG2 += hr2 * hr2;
    }
    float rho = (v.selfWeight + Sum8(sumW)) * v.invLatticeSum;
    float gxs = Sum8(sgx), gys = Sum8(sgy), gzs = Sum8(sgz);
    if (v.walls) WallTerms(v, i, rho, gxs, gys, gzs);
    v.density[i] = rho;
    const float constraint = rho - 1.0f;
    if (constraint <= 0)
    {
        v.lambda[i] = 0;
        return;
    }
    const float grad2 = v.gradScale * v.gradScale * (gxs * gxs + gys * gys + gzs * gzs + Sum8(sumG2));
    v.lambda[i] = -constraint / (grad2 + v.relaxation);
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
            const float gz =
                zz < iz && zz > 0 ? pzi - z0 - cell : (zz > iz && zz < v.gridZ - 1 ? z0 - pzi : 0.0f);
            for (int yy = MaxInt(iy - 1, 0); yy <= MinInt(iy + 1, v.gridY - 1); ++yy)
            {
                const float y0 = v.originY + yy * cell;
                const float gy =
                    yy < iy && yy > 0 ? pyi - y0 - cell : (yy > iy && yy < v.gridY - 1 ? y0 - pyi : 0.0f);
                if (gy > 0 && gz > 0 && gy * gy + gz * gz >= v.searchRadius2) continue;
                const int row = (zz * v.gridY + yy) * v.gridX;
                const int je = starts[row + x1 + 1];
                const I8 last = SplatInt8(je);
                for (int j = starts[row + x0]; j < je; j += 8)
                {
                    const F8 dx = xi - Load8(x + j), dy = yi - Load8(y + j), dz = zi - Load8(z + j);
                    const I8 idx = SplatInt8(j) + lane;
                    const I8 hit = (dx * dx + dy * dy + dz * dz < hh2) & (idx < last) & (idx != self);
                    AppendHits(list, n, j, _mm256_movemask_ps((__m256)hit));
                }
            }
        }
        while (n % laneGroup)
            list[n++] = ghost;
        v.neighbourCount[i] = static_cast<uint16_t>(n);
    }
}

void LambdaWide(const View& v, int begin, int end)
{
    for (int i = begin; i < end; ++i)
        LambdaOf8(v, i);
}

void DeltaWide(const View& v, int begin, int end)
{
    const float* __restrict lam = v.lambda;
    for (int i = begin; i < end; ++i)
    {
        const size_t base = static_cast<size_t>(i) * maxNeighbours;
        const uint32_t* __restrict list = v.neighbours + base;
        const float* __restrict gxi = v.pairX + base;
        const float* __restrict gyi = v.pairY + base;
        const float* __restrict gzi = v.pairZ + base;
        const int n = v.neighbourCount[i];
        const F8 li = Splat8(lam[i]);
        F8 sx = Splat8(0.0f), sy = sx, sz = sx;
        for (int k = 0; k < n; k += 8)
        {
            const uint32_t* jj = list + k;
            const F8 l = li + F8{lam[jj[0]], lam[jj[1]], lam[jj[2]], lam[jj[3]],
                                 lam[jj[4]], lam[jj[5]], lam[jj[6]], lam[jj[7]]};
            sx += l * Load8(gxi + k);
            sy += l * Load8(gyi + k);
            sz += l * Load8(gzi + k);
        }
        float tx = Sum8(sx), ty = Sum8(sy), tz = Sum8(sz);
        if (v.walls) WallPush(v, i, lam[i], tx, ty, tz);
        v.qx[i] = v.px[i] - v.gradScale * tx;
        v.qy[i] = v.py[i] - v.gradScale * ty;
        v.qz[i] = v.pz[i] - v.gradScale * tz;
    }
}
void ViscosityWide(const View& v, int begin, int end)
{
    const float* __restrict u = v.v4;
    const F8 hh2 = Splat8(v.h2), zero = Splat8(0.0f);
    for (int i = begin; i < end; ++i)
    {
        const float* ui = u + 4 * static_cast<size_t>(i);
        const float c = v.viscosity[i];
        if (c <= 0)
        {
            v.vx[i] = ui[0], v.vy[i] = ui[1], v.vz[i] = ui[2];
            continue;
        }
        const uint32_t* __restrict list = v.neighbours + static_cast<size_t>(i) * maxNeighbours;
        const int n = v.neighbourCount[i];
        const F8 xi = Splat8(v.px[i]), yi = Splat8(v.py[i]), zi = Splat8(v.pz[i]);
        const F8 ux = Splat8(ui[0]), uy = Splat8(ui[1]), uz = Splat8(ui[2]);
        F8 sx = zero, sy = zero, sz = zero;
        for (int k = 0; k < n; k += 8)
        {
            F8 nx, ny, nz, wx, wy, wz;
            LoadPoints(v.p4, list + k, nx, ny, nz);
            LoadPoints(u, list + k, wx, wy, wz);
            const F8 dx = xi - nx, dy = yi - ny, dz = zi - nz;
            const F8 w = Max8(hh2 - (dx * dx + dy * dy + dz * dz), zero);
            const F8 ww = w * w * w;
            sx += ww * (wx - ux);
            sy += ww * (wy - uy);
            sz += ww * (wz - uz);
        }
        const float s = c * v.invLatticeSum;
        v.vx[i] = ui[0] + s * Sum8(sx);
        v.vy[i] = ui[1] + s * Sum8(sy);
        v.vz[i] = ui[2] + s * Sum8(sz);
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
bool HasWide()
{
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
