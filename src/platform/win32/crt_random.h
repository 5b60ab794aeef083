// The C runtime's random generator as Windows programs know it: a linear
// congruential generator returning 0 to 32767. The Linux C library's `rand` has
// another range and sequence, so every draw of the program goes through this pair.
#pragma once

#include <cstdint>

// The generator's step: state -> kCrtRandMultiplier * state + kCrtRandIncrement
// (mod 2^32); a draw is bits 16 to 30 of the new state.
constexpr uint32_t kCrtRandMultiplier = 214013u;
constexpr uint32_t kCrtRandIncrement = 2531011u;

// Next value of the calling thread's sequence, 0 to 32767. As in the C
// runtime, every thread keeps its own state, which starts at 1 before any seeding.
int crt_rand();

// Restarts the calling thread's sequence from the given state.
void crt_srand(unsigned int seed);

// The calling thread's state: the value that crt_srand would restore it to.
uint32_t crt_rand_state();

// The generator's step x -> 214013 x + 2531011 applied k times, as one affine map
// x -> a x + c (mod 2^32). It lets a thread start exactly where the sequence
// would stand k draws later without making them.
struct CrtRandJump
{
    uint32_t a = 1;
    uint32_t c = 0;

    // The map of k steps, found by squaring in O(log k).
    static CrtRandJump Ahead(uint64_t k);

    uint32_t Apply(uint32_t x) const { return a * x + c; }
};
