/*
 * Feeds one crt_rand draw, as a float, to RandomFloatFromDraw.
 */
#include "foundation/RandomFloat.h"

#include "platform/win32/crt_random.h"

float RandomFloat(float fMin, float fMax)
{
    return RandomFloatFromDraw(static_cast<float>(crt_rand()), fMin, fMax);
}
