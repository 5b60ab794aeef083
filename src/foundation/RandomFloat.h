// Uniform random floats from the program's one shared generator.
#pragma once

// fMin + r * k * (fMax - fMin), with r the next value of the shared generator
// (0 to 32767) and k the float nearest 1/32767: fMin for r = 0, fMax (to
// rounding) for r = 32767. Consumes exactly one value of the generator.
float RandomFloat(float fMin, float fMax);
