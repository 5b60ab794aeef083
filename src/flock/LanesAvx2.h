// Eight floats a register, AVX2: only the file that steps with it is built for
// AVX2, and the stepper calls it only where the processor has it.
#pragma once

#include <immintrin.h>

#include "platform/win32/crt_random.h"

#include <cstdint>

namespace {

// The eight-lane type for the templates of SteeringTerms.h. The operators are free functions
// below, found by the types of their arguments.
struct Avx2Lanes
{
    static constexpr int kWidth = 8;
    struct F
    {
        F() = default;
        // Copies one float to all eight lanes; implicit, so a plain float can stand where an F is
        // expected.
        F(float f) : v(_mm256_set1_ps(f)) {}
        explicit F(__m256 value) : v(value) {}
        __m256 v;
    };
    struct M
    {
        // The comparisons set a lane to all ones or all zeros.
        __m256 v;
    };
    struct U
    {
        __m256i v;
    };
    // Load and Store need p on a 32-byte boundary and may fault elsewhere; LoadU takes any
    // address.
    static F Load(const float* p) { return F(_mm256_load_ps(p)); }
    static void Store(float* p, F f) { _mm256_store_ps(p, f.v); }
    static U LoadU(const uint32_t* p) { return U{_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p))}; }
};

using F8 = Avx2Lanes::F;
using M8 = Avx2Lanes::M;

inline F8 operator+(F8 a, F8 b)
{
    return F8(_mm256_add_ps(a.v, b.v));
}
inline F8 operator-(F8 a, F8 b)
{
    return F8(_mm256_sub_ps(a.v, b.v));
}
inline F8 operator*(F8 a, F8 b)
{
    return F8(_mm256_mul_ps(a.v, b.v));
}
inline F8 operator/(F8 a, F8 b)
{
    return F8(_mm256_div_ps(a.v, b.v));
}
inline F8 operator-(F8 a)
{
    // Flips only the sign bit, so 0.0 becomes -0.0 as in scalar negation; subtracting from zero
    // would give 0.0.
    return F8(_mm256_xor_ps(a.v, _mm256_set1_ps(-0.0f)));
}
// Ordered comparisons, false where either side is not a number, as C++'s are.
inline M8 operator>(F8 a, F8 b)
{
    return M8{_mm256_cmp_ps(a.v, b.v, _CMP_GT_OQ)};
}
inline M8 operator<(F8 a, F8 b)
{
    return M8{_mm256_cmp_ps(a.v, b.v, _CMP_LT_OQ)};
}
inline M8 operator<=(F8 a, F8 b)
{
    return M8{_mm256_cmp_ps(a.v, b.v, _CMP_LE_OQ)};
}
inline M8 operator==(F8 a, F8 b)
{
    return M8{_mm256_cmp_ps(a.v, b.v, _CMP_EQ_OQ)};
}
inline M8 And(M8 a, M8 b)
{
    return M8{_mm256_and_ps(a.v, b.v)};
}
inline M8 Or(M8 a, M8 b)
{
    return M8{_mm256_or_ps(a.v, b.v)};
}
inline bool Any(M8 mask)
{
    return _mm256_movemask_ps(mask.v) != 0;
}
inline F8 Select(M8 mask, F8 ifSet, F8 otherwise)
{
    // The blend takes its second operand where the mask's sign bit is set, hence ifSet comes after
    // otherwise.
    return F8(_mm256_blendv_ps(otherwise.v, ifSet.v, mask.v));
}
inline F8 Sqrt(F8 a)
{
    return F8(_mm256_sqrt_ps(a.v));
}

inline F8 NextDraw(Avx2Lanes::U& state)
{
    // Keeps the low 32 bits of each product, wrapping as the scalar uint32_t arithmetic does.
    state.v = _mm256_add_epi32(_mm256_mullo_epi32(state.v, _mm256_set1_epi32(static_cast<int>(kCrtRandMultiplier))),
                               _mm256_set1_epi32(static_cast<int>(kCrtRandIncrement)));
    // The mask leaves 0 to 32767, so the signed conversion never sees a negative number and is
    // exact in a float.
    return F8(_mm256_cvtepi32_ps(_mm256_and_si256(_mm256_srli_epi32(state.v, 16), _mm256_set1_epi32(0x7FFF))));
}

}  // namespace
