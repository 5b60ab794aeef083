#include "app/FollowCamera.h"

#include "app/CameraControl.h"
#include "app/Panel.h"
#include "platform/win32/virtual_keys.h"
#include "render/CameraSetup.h"

#include <algorithm>
#include <cmath>

float g_fFollowZoom = kStartFollowZoom;

namespace {

// Time for centre and distance to cover about two thirds of their way to the
// agents' (an exponential ease): slow enough to look calm, quick enough to
// keep up with a flock that flies at its top speed.
constexpr float kEaseSeconds = 0.6f;
// The least distance, for a flock that has gathered in one spot.
constexpr float kLeastFollowDistance = 50.0f;
// The panel may cover most of a narrow window; the agents then get at least
// this share of its width, from its left edge.
constexpr float kLeastFramedShare = 0.5f;

// What following keeps from frame to frame: the eased centre of the sphere,
// the eased distance, and the point the camera orbits, beside the centre so
// that the centre shows in the middle of the framed part of the view.
struct FollowState
{
    bool bNew = true;
    // Set once the distance has reached the least that shows every agent;
    // until then, on the way in from the start view, the ease alone moves it.
    bool bFramed = false;
    D3DXVECTOR3 vCentre = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
    float fDistance = 0.0f;
    D3DXVECTOR3 vOrbit = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
};
FollowState s_Follow;

// The framed part of the view: left of the panel while it shows.
FramingRegion CurrentFramingRegion()
{
    const float fWidth = static_cast<float>(DXUTGetBackBufferSurfaceDesc()->Width);
    float fShare = 1.0f;
    if (g_HUD.GetVisible() && fWidth > 0.0f)
        fShare = std::clamp(static_cast<float>(g_HUD.GetPanelRect().nLeft) / fWidth, kLeastFramedShare, 1.0f);
    return MakeFramingRegion(*g_Camera.GetProjMatrix(), 2.0f * fShare - 1.0f);
}

// The camera's right and forward axes, the first and third columns of a
// left-handed view matrix.
D3DXVECTOR3 CameraRight()
{
    const D3DXMATRIX& mView = *g_Camera.GetViewMatrix();
    return D3DXVECTOR3(mView._11, mView._21, mView._31);
}

D3DXVECTOR3 CameraAhead()
{
    const D3DXMATRIX& mView = *g_Camera.GetViewMatrix();
    return D3DXVECTOR3(mView._13, mView._23, mView._33);
}

D3DXVECTOR3 OrbitPointFor(const D3DXVECTOR3& vCentre, float fDistance, const FramingRegion& region)
{
    return vCentre + CameraRight() * AxisOffset(region, fDistance);
}

// Held Up closes in, Down backs off: the zoom halves or doubles in a second at
// the start fly speed, faster or slower with the wheel's speed and Shift's.
void ZoomByHeldKeys(float fRealElapsedTime)
{
    const float fPush = (DXUTIsKeyDown(VK_DOWN) ? 1.0f : 0.0f) - (DXUTIsKeyDown(VK_UP) ? 1.0f : 0.0f);
    const float fDoublings = fPush * fRealElapsedTime * FlySpeed() / StartFlySpeed();
    g_fFollowZoom = std::clamp(g_fFollowZoom * std::exp2(fDoublings), 1.0f, kFarthestFollowZoom);
}

}  // namespace

void StartFollowing()
{
    s_Follow.bNew = true;
}

void PlaceFollowingEye()
{
    const FramingRegion region = CurrentFramingRegion();
    if (s_Follow.bNew)
    {
        // The orbit starts at the start view's own target, so that the eye
        // stays where it is.
        s_Follow.vOrbit = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
        const D3DXVECTOR3 vToEye = *g_Camera.GetEyePt() - s_Follow.vOrbit;
        s_Follow.fDistance = D3DXVec3Length(&vToEye);
        s_Follow.vCentre = s_Follow.vOrbit - CameraRight() * AxisOffset(region, s_Follow.fDistance);
        s_Follow.bNew = false;
        s_Follow.bFramed = false;
    }
    else
    {
        s_Follow.vOrbit = OrbitPointFor(s_Follow.vCentre, s_Follow.fDistance, region);
    }
    const D3DXVECTOR3 vEye = s_Follow.vOrbit - CameraAhead() * s_Follow.fDistance;
    g_Camera.SetViewParams(&vEye, &s_Follow.vOrbit);
    g_Camera.SetOrbitCenter(&s_Follow.vOrbit);
    // The eye goes as far out as the flock needs, past the free camera's box
    // (the star field grows to hold it).
    g_Camera.SetClipToBoundary(false, nullptr, nullptr);
}

void FollowAgents(const AgentExtent& extent, float fRealElapsedTime)
{
    ZoomByHeldKeys(fRealElapsedTime);
    if (extent.bKnown)
    {
        const FramingRegion region = CurrentFramingRegion();
        const float fEase = 1.0f - std::exp(-std::max(0.0f, fRealElapsedTime) / kEaseSeconds);
        s_Follow.vCentre += (extent.vCentre - s_Follow.vCentre) * fEase;
        // Around the eased centre, the sphere that holds every agent is wider
        // by the way the centre still has to go.
        const D3DXVECTOR3 vLag = extent.vCentre - s_Follow.vCentre;
        const float fRadius = extent.fRadius + D3DXVec3Length(&vLag);
        const float fLeast = std::max(TouchingDepth(region, fRadius), kLeastFollowDistance);
        s_Follow.fDistance += (fLeast * g_fFollowZoom - s_Follow.fDistance) * fEase;
        s_Follow.bFramed = s_Follow.bFramed || s_Follow.fDistance >= fLeast;
        if (s_Follow.bFramed)
            s_Follow.fDistance = std::max(s_Follow.fDistance, fLeast);
        s_Follow.vOrbit = OrbitPointFor(s_Follow.vCentre, s_Follow.fDistance, region);
        SetCameraFarPlane(2.0f * (s_Follow.fDistance + fRadius));
    }
    g_Camera.SetOrbitCenter(&s_Follow.vOrbit);
    g_Camera.SetOrbitDistance(s_Follow.fDistance);
}
