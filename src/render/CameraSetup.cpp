/*
 * Keeps the single camera's projection, start position and movement limits in step with the chosen
 * mode. SetCameraProjection stores the aspect ratio, which SetCameraFarPlane needs because the
 * camera takes all projection values at once. ApplyCameraMode places the eye and finishes by way
 * of SetCameraFarPlane, so the shape must be set before it.
 */
#include "render/CameraSetup.h"

#include "flock/SteeringParams.h"

#include <algorithm>

CFirstPersonCamera g_Camera;
bool g_bAngledCamera = true;
bool g_bFollowFlock = false;

namespace {
constexpr float kFieldOfView = 0.785398f;
constexpr float kNearPlane = 1.0f;
constexpr float kStartFarPlane = 5000.0f;
// Below kBoxHalfSize, so the start eye, at most 910 along an axis, lies inside the box.
constexpr float kEyeDistanceCap = 900.0f;
constexpr float kBoxHalfSize = 975.0f;
constexpr float kRotationScaler = 0.01f;

float s_fAspectRatio = 1.0f;
}  // namespace

void SetCameraProjection(float fAspectRatio)
{
    s_fAspectRatio = fAspectRatio;
    g_Camera.SetProjParams(kFieldOfView, fAspectRatio, kNearPlane, kStartFarPlane);
    g_Camera.SetRotateButtons(false, false, true, false);
}

void SetCameraFarPlane(float fFarPlane)
{
    g_Camera.SetProjParams(kFieldOfView, s_fAspectRatio, kNearPlane, std::max(fFarPlane, kStartFarPlane));
}

void ApplyCameraMode()
{
    const float w = g_fWorldSize;
    D3DXVECTOR3 vStartEye;
    if (g_bAngledCamera)
    {
        // A world size of 300 gives d = 600; from 450 upwards d stays at 900.
        const float d = std::min(2.0f * w, kEyeDistanceCap);
        vStartEye = D3DXVECTOR3(d + 10.0f, d, -d);
        g_Camera.SetRotateButtons(false, false, true, false);
    }
    else
    {
        const float d = std::min(3.5f * w, kEyeDistanceCap);
        // The z of -1 tilts the view slightly off vertical, where it would be parallel to the
        // camera's up axis.
        vStartEye = D3DXVECTOR3(0.0f, d, -1.0f);
        g_Camera.SetRotateButtons(false, false, false, false);
        g_Camera.SetEnableYAxisMovement(true);
    }
    // A new start: the eye is placed, not carried by an earlier orbit.
    g_Camera.SetOrbitCenter(nullptr);
    const D3DXVECTOR3 vLookAt(0.0f, 0.0f, 0.0f);
    g_Camera.SetViewParams(&vStartEye, &vLookAt);
    SetCameraFarPlane(kStartFarPlane);
    const D3DXVECTOR3 vMin(-kBoxHalfSize, -kBoxHalfSize, -kBoxHalfSize), vMax(kBoxHalfSize, kBoxHalfSize, kBoxHalfSize);
    g_Camera.SetClipToBoundary(true, &vMin, &vMax);
}

void SetCameraFlySpeed(float fUnitsPerSecond)
{
    g_Camera.SetScalers(kRotationScaler, fUnitsPerSecond);
}
