#pragma once

#include <cstring>

#if defined(__SSE__)
#include <immintrin.h>
#elif defined(__ARM_NEON) && defined(__aarch64__)
#include <arm_neon.h>
#endif

#include <cmath>

// Four-lane float arithmetic for the solver's inner loops (compiler vector extensions, so the same code
// serves SSE and NEON). Neighbour lists are padded to whole groups of four.
namespace engine::FluidSimd
{
typedef float F4 __attribute__((vector_size(16)));
typedef int I4 __attribute__((vector_size(16)));

inline F4 Splat(float v)
{
    return F4{v, v, v, v};
}
inline I4 SplatI(int v)
{
    return I4{v, v, v, v};
}
inline F4 Load(const float* p)
{
    F4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
inline void Store(float* p, F4 v)
{
    std::memcpy(p, &v, sizeof v);
}
inline void StoreI(void* p, I4 v)
{
    std::memcpy(p, &v, sizeof v);
}
inline F4 Max(F4 a, F4 b)
{
    return a > b ? a : b;
}
inline F4 Sqrt(F4 v)
{
#if defined(__SSE__)
    return (F4)_mm_sqrt_ps((__m128)v);
#elif defined(__ARM_NEON) && defined(__aarch64__)
    return vsqrtq_f32(v);
#else
    return F4{std::sqrt(v[0]), std::sqrt(v[1]), std::sqrt(v[2]), std::sqrt(v[3])};
#endif
}
/// Lane k of a comparison result as bit k.
inline int MaskBits(I4 m)
{
#if defined(__SSE__)
    return _mm_movemask_ps((__m128)m);
#else
    return (m[0] & 1) | (m[1] & 2) | (m[2] & 4) | (m[3] & 8);
#endif
}
/// For each 4-bit hit mask, the hit lanes in order, and their number.
inline constexpr I4 compactLanes[16] = {{0, 0, 0, 0}, {0, 0, 0, 0}, {1, 0, 0, 0}, {0, 1, 0, 0},
                                        {2, 0, 0, 0}, {0, 2, 0, 0}, {1, 2, 0, 0}, {0, 1, 2, 0},
                                        {3, 0, 0, 0}, {0, 3, 0, 0}, {1, 3, 0, 0}, {0, 1, 3, 0},
                                        {2, 3, 0, 0}, {0, 2, 3, 0}, {1, 2, 3, 0}, {0, 1, 2, 3}};
inline constexpr int laneCount[16] = {0, 1, 1, 2, 1, 2, 2, 3, 1, 2, 2, 3, 2, 3, 3, 4};
/// Fixed summation order, so results repeat exactly.
inline float Sum(F4 v)
{
    return (v[0] + v[1]) + (v[2] + v[3]);
}
} // namespace engine::FluidSimd
