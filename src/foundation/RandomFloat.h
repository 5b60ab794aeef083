// Uniform random floats from the program's one shared generator.
#pragma once

// fMin + r * k * (fMax - fMin), with r the next value of the shared generator
// (0 to 32767) and k the float nearest 1/32767: fMin for r = 0, fMax (to
// rounding) for r = 32767. Consumes exactly one value of the generator.
float RandomFloat(float fMin, float fMax);

// The same value for a draw r already made, in any type that computes as a
// float does (a float, or a register of them, one draw in each lane), so that
// every path of the flock's step turns a draw into the same bits.
template <typename Float>
Float RandomFloatFromDraw(Float r, float fMin, float fMax)
{
    constexpr float k = 1.0f / 32767.0f;
    return Float(fMin) + r * Float(k) * Float(fMax - fMin);
}
