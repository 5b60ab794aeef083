/*
 * Keeps one 32-bit state per thread, steps it once per draw, and can work out the effect of k
 * steps without making them.
 */
#include "platform/win32/crt_random.h"

namespace {
thread_local uint32_t s_nRandState = 1;
}  // namespace

int crt_rand()
{
    s_nRandState = s_nRandState * kCrtRandMultiplier + kCrtRandIncrement;
    return static_cast<int>((s_nRandState >> 16) & 0x7FFF);
}

void crt_srand(unsigned int seed)
{
    s_nRandState = seed;
}

uint32_t crt_rand_state()
{
    return s_nRandState;
}

CrtRandJump CrtRandJump::Ahead(uint64_t k)
{
    CrtRandJump result;
    // The map of 2^i steps; composing x -> a2 (a1 x + c1) + c2.
    CrtRandJump power{kCrtRandMultiplier, kCrtRandIncrement};
    for (; k != 0; k >>= 1)
    {
        // For k = 5 (binary 101) this takes the one-step map, then the four-step map, as power
        // doubles its steps each round.
        if (k & 1)
            result = CrtRandJump{power.a * result.a, power.a * result.c + power.c};
        power = CrtRandJump{power.a * power.a, power.a * power.c + power.c};
    }
    return result;
}
