#include "render/CameraSetup.h"

#include "flock/SteeringParams.h"

#include <algorithm>

CFirstPersonCamera g_Camera;
bool g_bAngledCamera = true;

namespace {
constexpr float kFieldOfView = 0.785398f;
constexpr float kEyeDistanceCap = 900.0f;
constexpr float kBoxHalfSize = 975.0f;
}  // namespace

void SetCameraProjection(float fAspectRatio)
{
    g_Camera.SetProjParams(kFieldOfView, fAspectRatio, 1.0f, 5000.0f);
    g_Camera.SetRotateButtons(false, false, true, false);
}

void ApplyCameraMode()
{
    const float w = g_fWorldSize;
    const D3DXVECTOR3 vLookAt(0.0f, 0.0f, 0.0f);
    if (g_bAngledCamera)
    {
        const float d = std::min(2.0f * w, kEyeDistanceCap);
        const D3DXVECTOR3 vEye(d + 10.0f, d, -d);
        g_Camera.SetViewParams(&vEye, &vLookAt);
        g_Camera.SetRotateButtons(false, false, true, false);
    }
    else
    {
        const float d = std::min(3.5f * w, kEyeDistanceCap);
        const D3DXVECTOR3 vEye(0.0f, d, -1.0f);
        g_Camera.SetViewParams(&vEye, &vLookAt);
        g_Camera.SetRotateButtons(false, false, false, false);
        g_Camera.SetEnableYAxisMovement(true);
    }
    const D3DXVECTOR3 vMin(-kBoxHalfSize, -kBoxHalfSize, -kBoxHalfSize), vMax(kBoxHalfSize, kBoxHalfSize, kBoxHalfSize);
    g_Camera.SetClipToBoundary(true, &vMin, &vMax);
    g_Camera.SetScalers(0.01f, 1.3f * w);
}
