/*
 * Turns window messages into the view matrix of a camera that moves freely or orbits a centre.
 * HandleMessages only records keys, buttons and mouse travel; FrameMove uses them up once a frame:
 * it turns yaw and pitch, ramps the velocity, moves the eye and rebuilds the view. The orbit
 * setters move the eye but leave the matrix alone, so their effect shows after the next FrameMove.
 */
#include "platform/dxut/dxut_camera.h"

#include "platform/win32/virtual_keys.h"
#include "platform/win32/window_messages.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

// Time for the velocity to reach the held keys' speed, and to come to rest.
constexpr FLOAT kRampSeconds = 0.25f;
// The view may look almost, but never exactly, straight up or down, where yaw
// would have no meaning.
constexpr FLOAT kMaxPitch = 1.5697963f;  // pi / 2 - 0.001
// The eye never reaches the centre of its orbit, where it would have no
// direction to look in.
constexpr FLOAT kMinOrbitDistance = 1.0f;

// Roll stays 0 and pitch applies before yaw, so yaw turns about the world's vertical axis and the
// horizon stays level.
D3DXMATRIX CameraRotation(FLOAT fYaw, FLOAT fPitch)
{
    D3DXMATRIX rotation;
    D3DXMatrixRotationYawPitchRoll(&rotation, fYaw, fPitch, 0.0f);
    return rotation;
}

}  // namespace

// KeyCount stands for a key the camera does not use; test for it before indexing the key arrays.
CBaseCamera::CameraKey CBaseCamera::KeyFromVirtualKey(WPARAM wVirtualKey)
{
    switch (wVirtualKey)
    {
    case VK_LEFT: return KeyStrafeLeft;
    case VK_RIGHT: return KeyStrafeRight;
    case VK_UP: return KeyMoveForward;
    case VK_DOWN: return KeyMoveBackward;
    case VK_PRIOR: return KeyMoveUp;
    case VK_NEXT: return KeyMoveDown;
    case VK_HOME: return KeyReset;
    default: return KeyCount;
    }
}

CBaseCamera::CBaseCamera()
    : m_vEye(0, 0, 0), m_vLookAt(0, 0, 1), m_vDefaultEye(0, 0, 0), m_vDefaultLookAt(0, 0, 1), m_fYaw(0), m_fPitch(0),
      m_vVelocity(0, 0, 0), m_bKeyDown{}, m_bKeyPressed{}, m_bLeftDown(false), m_bMiddleDown(false),
      m_bRightDown(false), m_bRotateLeft(true), m_bRotateMiddle(true), m_bRotateRight(true),
      m_bRotateWithoutButton(false), m_bHaveMousePosition(false), m_nLastMouseX(0), m_nLastMouseY(0),
      m_vMouseDelta(0, 0), m_fRotationScaler(0.01f), m_fMoveScaler(5.0f), m_bEnableYAxisMovement(true),
      m_bClipToBoundary(false), m_vMinBoundary(-1, -1, -1), m_vMaxBoundary(1, 1, 1), m_bOrbit(false),
      m_vOrbitCenter(0, 0, 0)
{
    // The points are assigned to themselves here; the call is for the view matrix, yaw and pitch
    // derived from them.
    SetViewParams(&m_vEye, &m_vLookAt);
    SetProjParams(0.785398f, 1.0f, 1.0f, 1000.0f);
}

void CBaseCamera::SetViewParams(const D3DXVECTOR3* pvEyePt, const D3DXVECTOR3* pvLookatPt)
{
    // The points also become the place Reset returns to.
    m_vDefaultEye = m_vEye = *pvEyePt;
    m_vDefaultLookAt = m_vLookAt = *pvLookatPt;

    const D3DXVECTOR3 up(0, 1, 0);
    D3DXMatrixLookAtLH(&m_mView, &m_vEye, &m_vLookAt, &up);
    AimAlong(m_vLookAt - m_vEye);
    m_vVelocity = D3DXVECTOR3(0, 0, 0);
}

// Finds the yaw and pitch whose rotation turns (0, 0, 1) toward the direction, which may have any
// length above zero. Looking up is a negative pitch: (0, 1, 1) gives yaw 0 and pitch -atan2(1, 1)
// = -pi / 4.
void CBaseCamera::AimAlong(const D3DXVECTOR3& vDirection)
{
    m_fYaw = std::atan2(vDirection.x, vDirection.z);
    m_fPitch = -std::atan2(vDirection.y, std::sqrt(vDirection.x * vDirection.x + vDirection.z * vDirection.z));
}

void CBaseCamera::SetProjParams(FLOAT fFOV, FLOAT fAspect, FLOAT fNearPlane, FLOAT fFarPlane)
{
    D3DXMatrixPerspectiveFovLH(&m_mProj, fFOV, fAspect, fNearPlane, fFarPlane);
}

void CBaseCamera::SetRotateButtons(bool bLeft, bool bMiddle, bool bRight, bool bRotateWithoutButtonDown)
{
    m_bRotateLeft = bLeft;
    m_bRotateMiddle = bMiddle;
    m_bRotateRight = bRight;
    m_bRotateWithoutButton = bRotateWithoutButtonDown;
}

// A null corner keeps the earlier one. On each axis the minimum must not exceed the maximum, as
// std::clamp requires.
void CBaseCamera::SetClipToBoundary(bool bClipToBoundary, const D3DXVECTOR3* pvMinBoundary,
                                    const D3DXVECTOR3* pvMaxBoundary)
{
    m_bClipToBoundary = bClipToBoundary;
    if (pvMinBoundary)
        m_vMinBoundary = *pvMinBoundary;
    if (pvMaxBoundary)
        m_vMaxBoundary = *pvMaxBoundary;
}

void CBaseCamera::SetScalers(FLOAT fRotationScaler, FLOAT fMoveScaler)
{
    m_fRotationScaler = fRotationScaler;
    m_fMoveScaler = fMoveScaler;
}

void CBaseCamera::SetOrbitCenter(const D3DXVECTOR3* pvCenter)
{
    // A centre that moves during an orbit carries the eye along, and the defaults too, so that
    // Reset keeps its place relative to the centre. With the centre going from (0, 0, 0) to (3, 0,
    // 0), an eye at (0, 0, -5) goes to (3, 0, -5). The first centre leaves the eye where it is.
    if (pvCenter && m_bOrbit)
    {
        const D3DXVECTOR3 vTravel = *pvCenter - m_vOrbitCenter;
        m_vEye += vTravel;
        m_vDefaultEye += vTravel;
        m_vDefaultLookAt += vTravel;
    }
    m_bOrbit = pvCenter != nullptr;
    if (pvCenter)
        m_vOrbitCenter = *pvCenter;
}

void CBaseCamera::SetOrbitDistance(FLOAT fDistance)
{
    if (!m_bOrbit)
        return;
    D3DXVECTOR3 vToEye = m_vEye - m_vOrbitCenter;
    D3DXVec3Normalize(&vToEye, &vToEye);
    m_vEye = m_vOrbitCenter + vToEye * std::max(kMinOrbitDistance, fDistance);
}

LRESULT CBaseCamera::HandleMessages(HWND, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    switch (uMsg)
    {
    case WM_KEYDOWN:
    case WM_KEYUP:
    {
        const CameraKey key = KeyFromVirtualKey(wParam);
        if (key == KeyCount)
            break;
        m_bKeyDown[key] = uMsg == WM_KEYDOWN;
        // Stays set through a key up until FrameMove clears it, so a tap shorter than a frame is
        // still recorded.
        m_bKeyPressed[key] |= uMsg == WM_KEYDOWN;
        break;
    }
    case WM_LBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_RBUTTONDOWN:
        m_bLeftDown |= uMsg == WM_LBUTTONDOWN;
        m_bMiddleDown |= uMsg == WM_MBUTTONDOWN;
        m_bRightDown |= uMsg == WM_RBUTTONDOWN;
        // A drag starts from where the button went down.
        m_nLastMouseX = GET_X_LPARAM(lParam);
        m_nLastMouseY = GET_Y_LPARAM(lParam);
        m_bHaveMousePosition = true;
        break;
    case WM_LBUTTONUP: m_bLeftDown = false; break;
    case WM_MBUTTONUP: m_bMiddleDown = false; break;
    case WM_RBUTTONUP: m_bRightDown = false; break;
    // Once capture is lost the button's release may go to another window, and the drag would never
    // end.
    case WM_CAPTURECHANGED: m_bLeftDown = m_bMiddleDown = m_bRightDown = false; break;
    case WM_MOUSEMOVE:
    {
        const int x = GET_X_LPARAM(lParam), y = GET_Y_LPARAM(lParam);
        // The first position has nothing to be measured from. Later moves add up until the next
        // frame takes them.
        if (m_bHaveMousePosition && IsRotating())
        {
            m_vMouseDelta.x += static_cast<FLOAT>(x - m_nLastMouseX);
            m_vMouseDelta.y += static_cast<FLOAT>(y - m_nLastMouseY);
        }
        m_nLastMouseX = x;
        m_nLastMouseY = y;
        m_bHaveMousePosition = true;
        break;
    }
    default: break;
    }
    return FALSE;
}

bool CBaseCamera::IsRotating() const
{
    return m_bRotateWithoutButton || (m_bRotateLeft && m_bLeftDown) || (m_bRotateMiddle && m_bMiddleDown) ||
           (m_bRotateRight && m_bRightDown);
}

// The direction is in the camera's own axes: x right, y up, z ahead. Opposite keys held together
// cancel.
D3DXVECTOR3 CBaseCamera::KeyboardDirection() const
{
    D3DXVECTOR3 vDirection(0, 0, 0);
    vDirection.x += IsKeyActive(KeyStrafeRight) ? 1.0f : 0.0f;
    vDirection.x -= IsKeyActive(KeyStrafeLeft) ? 1.0f : 0.0f;
    vDirection.y += IsKeyActive(KeyMoveUp) ? 1.0f : 0.0f;
    vDirection.y -= IsKeyActive(KeyMoveDown) ? 1.0f : 0.0f;
    vDirection.z += IsKeyActive(KeyMoveForward) ? 1.0f : 0.0f;
    vDirection.z -= IsKeyActive(KeyMoveBackward) ? 1.0f : 0.0f;
    return vDirection;
}

void CBaseCamera::UpdateVelocity(FLOAT fElapsedTime)
{
    // A constant acceleration toward the target: full speed is reached, and a
    // released key comes to rest, within the ramp time.
    const D3DXVECTOR3 vTarget = KeyboardDirection() * m_fMoveScaler;
    const D3DXVECTOR3 vChange = vTarget - m_vVelocity;
    const FLOAT fChange = D3DXVec3Length(&vChange);
    // With a move scaler of 5 this is 5 / 0.25 = 20 units per second squared: a frame of 0.05 s
    // changes the velocity by at most 1, and full speed takes five such frames.
    const FLOAT fMaxChange = m_fMoveScaler / kRampSeconds * std::max(0.0f, fElapsedTime);
    // Landing exactly on the target avoids overshoot, and a change of 0 never reaches the division
    // below while the move scaler is not negative.
    if (fChange <= fMaxChange)
        m_vVelocity = vTarget;
    else
        m_vVelocity += vChange * (fMaxChange / fChange);
}

D3DXVECTOR2 CBaseCamera::TakeMouseDelta()
{
    const D3DXVECTOR2 vDelta = m_vMouseDelta;
    m_vMouseDelta = D3DXVECTOR2(0, 0);
    return vDelta;
}

void CBaseCamera::ClipToBoundary(D3DXVECTOR3* pV) const
{
    pV->x = std::clamp(pV->x, m_vMinBoundary.x, m_vMaxBoundary.x);
    pV->y = std::clamp(pV->y, m_vMinBoundary.y, m_vMaxBoundary.y);
    pV->z = std::clamp(pV->z, m_vMinBoundary.z, m_vMaxBoundary.z);
}

void CBaseCamera::Reset()
{
    const D3DXVECTOR3 vEye = m_vDefaultEye, vLookAt = m_vDefaultLookAt;
    SetViewParams(&vEye, &vLookAt);
}

void CFirstPersonCamera::FrameMove(FLOAT fElapsedTime)
{
    if (IsKeyActive(KeyReset))
        Reset();
    // In an orbit the view turns from the direction of the centre, wherever
    // the centre has carried the eye.
    if (m_bOrbit)
        AimAlong(m_vOrbitCenter - m_vEye);

    // Taken even when no button is held any more, so that travel left from a finished drag cannot
    // turn the view in the next one.
    const D3DXVECTOR2 vMouseDelta = TakeMouseDelta();
    if (IsRotating())
    {
        m_fYaw += vMouseDelta.x * m_fRotationScaler;
        m_fPitch = std::clamp(m_fPitch + vMouseDelta.y * m_fRotationScaler, -kMaxPitch, kMaxPitch);
    }

    UpdateVelocity(fElapsedTime);
    D3DXVECTOR3 vMove = m_vVelocity * fElapsedTime;
    if (!m_bEnableYAxisMovement)
        vMove.y = 0.0f;

    const D3DXMATRIX rotation = CameraRotation(m_fYaw, m_fPitch);
    if (m_bOrbit)
        MoveAroundCenter(vMove, rotation);
    else
        MoveFreely(vMove, rotation);
    // Cleared last, after the reset and the movement above have had their chance to see the taps.
    std::fill(std::begin(m_bKeyPressed), std::end(m_bKeyPressed), false);
}

void CFirstPersonCamera::MoveFreely(const D3DXVECTOR3& vMove, const D3DXMATRIX& rotation)
{
    D3DXVECTOR3 vWorldMove;
    D3DXVec3TransformCoord(&vWorldMove, &vMove, &rotation);
    // Rotation by the pitch gives a forward move some height, so y is zeroed again after it.
    if (!m_bEnableYAxisMovement)
        vWorldMove.y = 0.0f;
    m_vEye += vWorldMove;
    if (m_bClipToBoundary)
        ClipToBoundary(&m_vEye);

    // The target is set from the clipped eye, so running into the boundary stops the eye without
    // turning the view.
    const D3DXVECTOR3 vLocalAhead(0, 0, 1);
    D3DXVECTOR3 vWorldAhead;
    D3DXVec3TransformCoord(&vWorldAhead, &vLocalAhead, &rotation);
    m_vLookAt = m_vEye + vWorldAhead;
    UpdateView(rotation);
}

void CFirstPersonCamera::MoveAroundCenter(const D3DXVECTOR3& vMove, const D3DXMATRIX& rotation)
{
    // The turn puts the eye behind the centre along the new direction of view,
    // at the distance it had; the sideways and vertical moves swing it on, and
    // forward and back alone change the distance.
    const D3DXVECTOR3 vToEye = m_vEye - m_vOrbitCenter;
    const FLOAT fDistance = std::max(kMinOrbitDistance, D3DXVec3Length(&vToEye));
    const D3DXVECTOR3 vLocalAhead(0, 0, 1), vLocalSwing(vMove.x, vMove.y, 0);
    D3DXVECTOR3 vWorldAhead, vWorldSwing;
    D3DXVec3TransformCoord(&vWorldAhead, &vLocalAhead, &rotation);
    D3DXVec3TransformCoord(&vWorldSwing, &vLocalSwing, &rotation);
    // With a distance of 10, ahead (0, 0, 1) and a swing of (1, 0, 0) this is (1, 0, -10).
    // Normalizing it keeps only the direction, so a sideways move does not widen the orbit; a
    // forward move of 2 then gives a distance of 8.
    D3DXVECTOR3 vSwungToEye = vWorldSwing - vWorldAhead * fDistance;
    D3DXVec3Normalize(&vSwungToEye, &vSwungToEye);
    m_vEye = m_vOrbitCenter + vSwungToEye * std::max(kMinOrbitDistance, fDistance - vMove.z);
    if (m_bClipToBoundary)
        ClipToBoundary(&m_vEye);

    m_vLookAt = m_vOrbitCenter;
    // The swing and the clipping moved the eye off the line that `rotation` describes, so the
    // angles are taken anew from where it ended.
    AimAlong(m_vLookAt - m_vEye);
    UpdateView(CameraRotation(m_fYaw, m_fPitch));
}

// Takes up from the rotation, not from the world, so it stays perpendicular to the view even near
// the pitch limits. The rotation must match the current eye and target.
void CFirstPersonCamera::UpdateView(const D3DXMATRIX& rotation)
{
    const D3DXVECTOR3 vLocalUp(0, 1, 0);
    D3DXVECTOR3 vWorldUp;
    D3DXVec3TransformCoord(&vWorldUp, &vLocalUp, &rotation);
    D3DXMatrixLookAtLH(&m_mView, &m_vEye, &m_vLookAt, &vWorldUp);
}
