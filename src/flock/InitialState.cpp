/*
 * Turns generator values into the starting state of bodies. Each draw lands in its own local
 * before a vector is built, because C++ leaves the evaluation order of function arguments open,
 * and the order decides which component gets which value.
 */
#include "flock/InitialState.h"

#include "flock/SteeringParams.h"
#include "foundation/RandomFloat.h"
#include "platform/win32/crt_random.h"

#include <cmath>

Vector3 DrawWanderTarget()
{
    const float fTheta = (RandomFloat(0.0f, 2.0f) - 1.0f) * TWO_PI;
    const float fPhi = (RandomFloat(0.0f, 2.0f) - 1.0f) * TWO_PI;
    // Spherical coordinates give a vector of unit length, so the scaling puts it on the sphere.
    return Vector3(std::sin(fPhi) * std::cos(fTheta), std::sin(fPhi) * std::sin(fTheta), std::cos(fPhi)) *
           g_fWanderRadius;
}

GroupStart DrawGroupStart()
{
    // For a world size of 900 this gives 800 and nRange 1600, so positions are whole numbers from
    // -800 to 799. nRange must not be zero, since it is a divisor below.
    const float fHalfRange = g_fWorldSize - 100.0f;
    const int nRange = static_cast<int>(2.0f * fHalfRange);

    const float fHeadingY = static_cast<float>(crt_rand() % 20 - 10) * 0.01f;
    const float fPositionZ = static_cast<float>(crt_rand() % nRange) - fHalfRange;
    const float fPositionY = static_cast<float>(crt_rand() % nRange) - fHalfRange;
    const float fPositionX = static_cast<float>(crt_rand() % nRange) - fHalfRange;
    const float fHeadingZ = static_cast<float>(crt_rand() % 20 - 10) * 0.1f;
    const float fHeadingX = static_cast<float>(crt_rand() % 20 - 10) * 0.1f;
    const int32_t nColorIndex = crt_rand() % 7 + 1;

    GroupStart start;
    start.vPosition = Vector3(fPositionX, fPositionY, fPositionZ);
    start.vHeading = Vector3(fHeadingX, fHeadingY, fHeadingZ);
    start.fSpeed = g_fMaxSpeed;
    start.vVelocity = start.vHeading * start.fSpeed;
    start.nColorIndex = nColorIndex;
    return start;
}

Vector3 DrawAgentOffset()
{
    const float fOffsetZ = static_cast<float>(crt_rand() % 5);
    const float fOffsetY = static_cast<float>(crt_rand() % 10) * 0.1f;
    const float fOffsetX = static_cast<float>(crt_rand() % 5);
    return Vector3(fOffsetX, fOffsetY, fOffsetZ);
}
