/*
 * Pseudo-random numbers from one shared xoshiro128** state, so each draw of any kind advances the
 * same sequence. InitState expands a 32-bit seed through SplitMix64, and the same seed replays the
 * same results.
 */
#include "engine/core/Random.h"

namespace engine
{
namespace
{
struct RandomState
{
    // An all-zero state would produce zeros forever, so the unseeded default is nonzero.
    uint32_t s[4] = {0x9E3779B9u, 0x243F6A88u, 0xB7E15162u, 0x85A308D3u};
};

RandomState& State()
{
    static RandomState state;
    return state;
}

uint32_t Rotl(uint32_t x, int k)
{
    return (x << k) | (x >> (32 - k));
}

uint32_t SplitMix(uint64_t& x)
{
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return static_cast<uint32_t>((z ^ (z >> 31)) >> 16);
}
} // namespace

void Random::InitState(uint32_t seed)
{
    uint64_t x = seed;
    for (uint32_t& v : State().s)
        v = SplitMix(x);
}

uint32_t Random::NextUInt()
{
    uint32_t* s = State().s;
    uint32_t result = Rotl(s[1] * 5, 7) * 9;
    uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 11);
    return result;
}

int Random::Range(int minInclusive, int maxExclusive)
{
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened to 64 bits because the span can exceed int. The product's high half scales the draw:
    // span 6 with draw 0x80000000 gives offset 3.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(minInclusive +
                            static_cast<int64_t>((static_cast<uint64_t>(NextUInt()) * span) >> 32));
}

float Random::value()
{
    // 24 bits fit a float exactly, and dividing by 2^24 - 1 makes 1.0 reachable.
    return static_cast<float>(NextUInt() >> 8) / static_cast<float>((1u << 24) - 1);
}

float Random::Range(float minInclusive, float maxInclusive)
{
    return minInclusive + (maxInclusive - minInclusive) * value();
}
} // namespace engine
