/*
 * Drives the framework camera from the user's fly speed and follow mode. MoveCamera sets the speed
 * and the orbit centre first, because the framework's own FrameMove at its end uses them.
 */
#include "app/CameraControl.h"

#include "app/AgentRenderer.h"
#include "app/FollowCamera.h"
#include "flock/FlockState.h"
#include "flock/SteeringParams.h"
#include "platform/win32/virtual_keys.h"
#include "platform/win32/window_messages.h"
#include "render/CameraSetup.h"

#include <algorithm>
#include <cmath>

int g_nFlySpeedStep = 0;

namespace {
// From 1/64 of the start speed, slow enough to pass between agents, to four
// times it, which crosses the world in about half a second.
constexpr int kSlowestFlySpeedStep = -6;
constexpr int kFastestFlySpeedStep = 2;
constexpr float kShiftSlowdown = 0.1f;
}  // namespace

float StartFlySpeed()
{
    return 1.3f * g_fWorldSize;
}

float FlySpeed()
{
    const float fSpeed = StartFlySpeed() * std::ldexp(1.0f, g_nFlySpeedStep);
    return DXUTIsKeyDown(VK_SHIFT) ? fSpeed * kShiftSlowdown : fSpeed;
}

void StepFlySpeed(int nNotches)
{
    // Notches past either end are not stored, so the first notch back takes effect at once.
    g_nFlySpeedStep = std::clamp(g_nFlySpeedStep + nNotches, kSlowestFlySpeedStep, kFastestFlySpeedStep);
}

void ResetCameraView()
{
    ApplyCameraMode();
    if (g_bFollowFlock)
        PlaceFollowingEye();
}

void ToggleFollowFlock()
{
    g_bFollowFlock = !g_bFollowFlock;
    if (g_bFollowFlock)
        StartFollowing();
    ResetCameraView();
}

void MoveCamera(float fRealElapsedTime, float fFlockElapsedTime)
{
    SetCameraFlySpeed(FlySpeed());
    if (g_bFollowFlock && g_pFlock)
    {
        // A copy, so the widening does not build up in the stored extent: a top speed of 10 over
        // 0.1 s adds 1 unit to this frame's radius only.
        AgentExtent extent = AgentExtentOfLastFill();
        extent.fRadius += g_fMaxSpeed * std::max(0.0f, fFlockElapsedTime);
        FollowAgents(extent, fRealElapsedTime);
    }
    else
    {
        g_Camera.SetOrbitCenter(nullptr);
    }
    g_Camera.FrameMove(fRealElapsedTime);
}

void HandleCameraMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    // Windows counts 120 per notch, so a delta of 240 is two steps.
    if (uMsg == WM_MOUSEWHEEL)
        StepFlySpeed(GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA);
    g_Camera.HandleMessages(hWnd, uMsg, wParam, lParam);
}
