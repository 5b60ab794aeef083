#pragma once

#include <cstdint>

namespace media {

// Lattice value noise in [0, 1], smooth (C1) between lattice points. Built from
// integer hashing and polynomials only, so its output is the same everywhere.
float ValueNoise(float x, float y, float z, std::uint32_t seed);

// Sum of `octaves` noise layers, each twice the frequency and half the weight
// of the previous; normalised back to [0, 1].
float FractalNoise(float x, float y, float z, int octaves, std::uint32_t seed);

}  // namespace media
