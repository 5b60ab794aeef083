/*
 * Produces repeatable noise by hashing integer lattice points into values and blending the eight
 * corners of the cell around a position. FractalNoise layers that result at rising frequencies. No
 * state is kept: the same position and seed give the same value.
 */
#include "ValueNoise.h"

#include <cmath>
#include <initializer_list>

namespace media {
namespace {

// Coordinates are folded in one after another, so swapping x and y changes the hash. Unsigned
// arithmetic makes the overflow wrap in a defined way.
std::uint32_t HashLattice(std::int32_t x, std::int32_t y, std::int32_t z, std::uint32_t seed)
{
    std::uint32_t h = seed ^ 0x9E3779B9u;
    for (std::uint32_t k :
         {static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), static_cast<std::uint32_t>(z)})
    {
        h ^= k * 0x85EBCA6Bu;
        h = (h << 13) | (h >> 19);
        h = h * 5u + 0xE6546B64u;
    }
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}

// Keeps the top 24 bits, which a float holds exactly, so the result stays below 1.
float LatticeValue(std::int32_t x, std::int32_t y, std::int32_t z, std::uint32_t seed)
{
    return static_cast<float>(HashLattice(x, y, z, seed) >> 8) * (1.0f / 16777216.0f);
}

// Its slope is zero at 0 and 1, so neighbouring cells join without a crease.
float Fade(float t)
{
    return t * t * (3.0f - 2.0f * t);
}
float Mix(float a, float b, float t)
{
    return a + (b - a) * t;
}

}  // namespace

float ValueNoise(float x, float y, float z, std::uint32_t seed)
{
    // floor, unlike a plain cast, is right below zero: -0.25 lies in cell -1 at fraction 0.75.
    // Cell numbers must fit in 32 bits.
    const float fx = std::floor(x);
    const float fy = std::floor(y);
    const float fz = std::floor(z);
    const auto ix = static_cast<std::int32_t>(fx);
    const auto iy = static_cast<std::int32_t>(fy);
    const auto iz = static_cast<std::int32_t>(fz);
    const float tx = Fade(x - fx);
    const float ty = Fade(y - fy);
    const float tz = Fade(z - fz);

    float plane[2];
    for (int dz = 0; dz < 2; ++dz)
    {
        const float v00 = LatticeValue(ix, iy, iz + dz, seed);
        const float v10 = LatticeValue(ix + 1, iy, iz + dz, seed);
        const float v01 = LatticeValue(ix, iy + 1, iz + dz, seed);
        const float v11 = LatticeValue(ix + 1, iy + 1, iz + dz, seed);
        plane[dz] = Mix(Mix(v00, v10, tx), Mix(v01, v11, tx), ty);
    }
    return Mix(plane[0], plane[1], tz);
}

// octaves must be at least 1, or the final division is 0 / 0. Four octaves weigh 1 + 0.5 + 0.25 +
// 0.125 = 1.875. The seed shifts per octave so that layers do not repeat one lattice.
float FractalNoise(float x, float y, float z, int octaves, std::uint32_t seed)
{
    float sum = 0.0f;
    float weight = 1.0f;
    float totalWeight = 0.0f;
    float frequency = 1.0f;
    for (int octave = 0; octave < octaves; ++octave)
    {
        sum += weight * ValueNoise(x * frequency, y * frequency, z * frequency,
                                   seed + static_cast<std::uint32_t>(octave) * 1013u);
        totalWeight += weight;
        weight *= 0.5f;
        frequency *= 2.0f;
    }
    return sum / totalWeight;
}

}  // namespace media
