#include "platform/win32/crt_random.h"

#include <cstdint>

namespace {
uint32_t s_nRandState = 1;
}

int crt_rand()
{
    s_nRandState = s_nRandState * 214013u + 2531011u;
    return static_cast<int>((s_nRandState >> 16) & 0x7FFF);
}

void crt_srand(unsigned int seed)
{
    s_nRandState = seed;
}
