// Four floats a register, SSE2: every x86-64 processor has it.
#pragma once

#include <emmintrin.h>

#include "platform/win32/crt_random.h"

#include <cstdint>

namespace {

// The four-lane counterpart of Avx2Lanes, with the same member names so that one template compiles
// for either.
struct Sse2Lanes
{
    static constexpr int kWidth = 4;
    struct F
    {
        F() = default;
        F(float f) : v(_mm_set1_ps(f)) {}
        explicit F(__m128 value) : v(value) {}
        __m128 v;
    };
    struct M
    {
        // Each lane is all ones or all zeros, which Select relies on.
        __m128 v;
    };
    struct U
    {
        __m128i v;
    };
    // Load and Store need p on a 16-byte boundary; LoadU does not.
    static F Load(const float* p) { return F(_mm_load_ps(p)); }
    static void Store(float* p, F f) { _mm_store_ps(p, f.v); }
    static U LoadU(const uint32_t* p) { return U{_mm_loadu_si128(reinterpret_cast<const __m128i*>(p))}; }
};

using F4 = Sse2Lanes::F;
using M4 = Sse2Lanes::M;

inline F4 operator+(F4 a, F4 b)
{
    return F4(_mm_add_ps(a.v, b.v));
}
inline F4 operator-(F4 a, F4 b)
{
    return F4(_mm_sub_ps(a.v, b.v));
}
inline F4 operator*(F4 a, F4 b)
{
    return F4(_mm_mul_ps(a.v, b.v));
}
inline F4 operator/(F4 a, F4 b)
{
    return F4(_mm_div_ps(a.v, b.v));
}
inline F4 operator-(F4 a)
{
    // A sign-bit flip, so zero changes sign too, as it does in scalar code.
    return F4(_mm_xor_ps(a.v, _mm_set1_ps(-0.0f)));
}
inline M4 operator>(F4 a, F4 b)
{
    return M4{_mm_cmpgt_ps(a.v, b.v)};
}
inline M4 operator<(F4 a, F4 b)
{
    return M4{_mm_cmplt_ps(a.v, b.v)};
}
inline M4 operator<=(F4 a, F4 b)
{
    return M4{_mm_cmple_ps(a.v, b.v)};
}
inline M4 operator==(F4 a, F4 b)
{
    return M4{_mm_cmpeq_ps(a.v, b.v)};
}
inline M4 And(M4 a, M4 b)
{
    return M4{_mm_and_ps(a.v, b.v)};
}
inline M4 Or(M4 a, M4 b)
{
    return M4{_mm_or_ps(a.v, b.v)};
}
inline bool Any(M4 mask)
{
    // Gathers the four sign bits into an integer, nonzero when at least one lane is set.
    return _mm_movemask_ps(mask.v) != 0;
}
inline F4 Select(M4 mask, F4 ifSet, F4 otherwise)
{
    // SSE2 has no blend instruction: the mask keeps ifSet's bits, its complement keeps
    // otherwise's, and the two are merged.
    return F4(_mm_or_ps(_mm_and_ps(mask.v, ifSet.v), _mm_andnot_ps(mask.v, otherwise.v)));
}
inline F4 Sqrt(F4 a)
{
    return F4(_mm_sqrt_ps(a.v));
}

// The low 32 bits of each lane's product: SSE2 multiplies only the even lanes,
// so the odd ones are shifted down, multiplied and interleaved back.
inline __m128i MultiplyLow32(__m128i a, __m128i b)
{
    // Lanes 0 and 2 give two 64-bit products, whose low halves sit in 32-bit elements 0 and 2.
    const __m128i even = _mm_mul_epu32(a, b);
    const __m128i odd = _mm_mul_epu32(_mm_srli_si128(a, 4), _mm_srli_si128(b, 4));
    // The shuffles bring those low halves to the front, and interleaving yields the products of
    // lanes 0, 1, 2, 3 in order.
    return _mm_unpacklo_epi32(_mm_shuffle_epi32(even, _MM_SHUFFLE(0, 0, 2, 0)),
                              _mm_shuffle_epi32(odd, _MM_SHUFFLE(0, 0, 2, 0)));
}

inline F4 NextDraw(Sse2Lanes::U& state)
{
    state.v = _mm_add_epi32(MultiplyLow32(state.v, _mm_set1_epi32(static_cast<int>(kCrtRandMultiplier))),
                            _mm_set1_epi32(static_cast<int>(kCrtRandIncrement)));
    // Bits 16 to 30 of the new state, at most 32767, convert to float without rounding.
    return F4(_mm_cvtepi32_ps(_mm_and_si128(_mm_srli_epi32(state.v, 16), _mm_set1_epi32(0x7FFF))));
}

}  // namespace
