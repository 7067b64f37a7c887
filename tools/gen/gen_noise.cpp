// Fixed-seed random numbers and tileable value noise.
#include <cmath>

#include "tools/gen/gen_util.h"

// Xorshift32 maps a zero state to zero forever, so the state must never be 0, as the header
// requires.
float genRandomUnit(GenRandom* random)
{
    // xorshift32
    uint32_t x = random->state;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    random->state = x;
    // The top 24 bits are scaled by 2^-24, so the largest value is (2^24 - 1) / 2^24, which is
    // just under 1.
    return static_cast<float>(x >> 8) * (1.0f / 16777216.0f);
}

float genRandomSigned(GenRandom* random)
{
    // This stretches [0, 1) to [-1, 1).
    return genRandomUnit(random) * 2.0f - 1.0f;
}

uint32_t genHash(uint32_t a, uint32_t b, uint32_t c)
{
    uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^ (c + 0x165667B1u) * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h;
}

static float lattice(int x, int y, int periodX, int periodY, uint32_t seed)
{
    // The double modulo wraps negative cells too: with x = -1 and periodX = 4, -1 % 4 is -1, then
    // (-1 + 4) % 4 gives 3, so the noise repeats. Periods must be positive.
    const int px = ((x % periodX) + periodX) % periodX;
    const int py = ((y % periodY) + periodY) % periodY;
    // Dividing the 24-bit value by 2^24 - 1 lets the top corner reach exactly 1, giving [0, 1].
    return static_cast<float>(genHash(static_cast<uint32_t>(px), static_cast<uint32_t>(py), seed) >> 8) *
           (1.0f / 16777215.0f);
}

static float smooth(float t)
{
    // Smoothstep has zero slope at 0 and 1, so cells join without creases.
    return t * t * (3.0f - 2.0f * t);
}

float genPeriodicNoise(float x, float y, int periodX, int periodY, uint32_t seed)
{
    const float fx = std::floor(x), fy = std::floor(y);
    // Flooring rather than truncating sends x = -0.25 to cell -1 with fraction 0.75.
    const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    const float tx = smooth(x - fx), ty = smooth(y - fy);
    const float a = lattice(ix, iy, periodX, periodY, seed), b = lattice(ix + 1, iy, periodX, periodY, seed);
    const float c = lattice(ix, iy + 1, periodX, periodY, seed), d = lattice(ix + 1, iy + 1, periodX, periodY, seed);
    const float top = a + (b - a) * tx;
    const float bottom = c + (d - c) * tx;
    return top + (bottom - top) * ty;
}
