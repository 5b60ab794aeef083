#include "render/CameraSetup.h"

#include "flock/FlockBuild.h"
#include "flock/FlockState.h"
#include "flock/SteeringParams.h"

#include <algorithm>
#include <cmath>

CFirstPersonCamera g_Camera;
bool g_bAngledCamera = true;
bool g_bFollowFlock = false;

namespace {
constexpr float kFieldOfView = 0.785398f;
constexpr float kEyeDistanceCap = 900.0f;
constexpr float kBoxHalfSize = 975.0f;
constexpr float kRotationScaler = 0.01f;
// Room around the flock's sphere, and the least distance for a flock that has
// gathered in one spot.
constexpr float kFramingMargin = 1.15f;
constexpr float kMinFramingDistance = 50.0f;

// The distance from the root group at which the sphere around it that holds
// every agent fits the height of the view (the narrower angle at every aspect
// ratio wider than tall).
float FlockFramingDistance(const Vector3& vRoot)
{
    float fRadiusSq = 0.0f;
    for (uint32_t nAgent = 0; nAgent < g_pFlock->AgentCount(); ++nAgent)
        fRadiusSq = std::max(fRadiusSq, (g_pFlock->Position(nAgent) - vRoot).LengthSq());
    const float fDistance = std::sqrt(fRadiusSq) / std::sin(0.5f * kFieldOfView) * kFramingMargin;
    return std::max(fDistance, kMinFramingDistance);
}

// The eye on the line from the root back along the mode's direction of view.
void FrameTheFlock(const D3DXVECTOR3& vStartEye)
{
    const Vector3 vRootPosition = g_pFlock->Position(g_pFlock->Root());
    const D3DXVECTOR3 vRoot = vRootPosition;
    D3DXVECTOR3 vBack;
    D3DXVec3Normalize(&vBack, &vStartEye);
    const D3DXVECTOR3 vEye = vRoot + vBack * FlockFramingDistance(vRootPosition);
    g_Camera.SetViewParams(&vEye, &vRoot);
    g_Camera.SetOrbitCenter(&vRoot);
}

}  // namespace

void SetCameraProjection(float fAspectRatio)
{
    g_Camera.SetProjParams(kFieldOfView, fAspectRatio, 1.0f, 5000.0f);
    g_Camera.SetRotateButtons(false, false, true, false);
}

void ApplyCameraMode()
{
    const float w = g_fWorldSize;
    D3DXVECTOR3 vStartEye;
    if (g_bAngledCamera)
    {
        const float d = std::min(2.0f * w, kEyeDistanceCap);
        vStartEye = D3DXVECTOR3(d + 10.0f, d, -d);
        g_Camera.SetRotateButtons(false, false, true, false);
    }
    else
    {
        const float d = std::min(3.5f * w, kEyeDistanceCap);
        vStartEye = D3DXVECTOR3(0.0f, d, -1.0f);
        g_Camera.SetRotateButtons(false, false, false, false);
        g_Camera.SetEnableYAxisMovement(true);
    }
    // A new start: the eye is placed, not carried by an earlier orbit.
    g_Camera.SetOrbitCenter(nullptr);
    if (g_bFollowFlock && g_pFlock)
    {
        FrameTheFlock(vStartEye);
    }
    else
    {
        const D3DXVECTOR3 vLookAt(0.0f, 0.0f, 0.0f);
        g_Camera.SetViewParams(&vStartEye, &vLookAt);
    }
    const D3DXVECTOR3 vMin(-kBoxHalfSize, -kBoxHalfSize, -kBoxHalfSize), vMax(kBoxHalfSize, kBoxHalfSize, kBoxHalfSize);
    g_Camera.SetClipToBoundary(true, &vMin, &vMax);
}

void SetCameraFlySpeed(float fUnitsPerSecond)
{
    g_Camera.SetScalers(kRotationScaler, fUnitsPerSecond);
}
