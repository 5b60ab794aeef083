#include "foundation/RandomFloat.h"

#include "platform/win32/crt_random.h"

float RandomFloat(float fMin, float fMax)
{
    constexpr float k = 1.0f / 32767.0f;
    const float r = static_cast<float>(crt_rand());
    return fMin + r * k * (fMax - fMin);
}
