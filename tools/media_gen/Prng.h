#pragma once

#include <cstdint>

namespace media {

// SplitMix64: tiny and fixed by its published constants, so every build draws the same
// sequence (std:: distributions may differ between library versions).
class Prng
{
public:
    explicit Prng(std::uint64_t seed) : m_state(seed) {}

    std::uint64_t NextBits()
    {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    // Uniform in [0, 1), 24 bits of resolution so the float is exact.
    float NextUnit() { return static_cast<float>(NextBits() >> 40) * (1.0f / 16777216.0f); }

    float NextRange(float low, float high) { return low + (high - low) * NextUnit(); }

private:
    std::uint64_t m_state;
};

}  // namespace media
