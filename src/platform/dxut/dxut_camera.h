// A free-flying camera: held keys move the eye with a short ramp and drag, a
// mouse drag with the rotate buttons turns the view (yaw and pitch), and the eye
// may be held inside a box. Matrices follow Direct3D's conventions.
//
// Keys: Up and Down move forward and back, Left and Right sideways, Page Up and
// Page Down up and down; Home returns to the position of the last SetViewParams.
// A key pressed and released between two frames still counts in the next one.
//
// With an orbit centre the camera keeps looking at that point and travels with
// it: forward and back move the eye toward and away from it, the other keys and
// the rotate buttons swing the eye around it.
#pragma once

#include "platform/d3dx9/d3dx9_math.h"
#include "platform/win32/win32_handles.h"

class CBaseCamera
{
public:
    CBaseCamera();
    virtual ~CBaseCamera() = default;

    // Takes the camera's keys and mouse input; always returns FALSE, so the
    // message goes on to whoever else wants it.
    virtual LRESULT HandleMessages(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
    virtual void FrameMove(FLOAT fElapsedTime) = 0;

    // Places the eye and the point it looks at; also the position Home returns to.
    void SetViewParams(const D3DXVECTOR3* pvEyePt, const D3DXVECTOR3* pvLookatPt);
    void SetProjParams(FLOAT fFOV, FLOAT fAspect, FLOAT fNearPlane, FLOAT fFarPlane);

    // Which mouse buttons turn the view while held, and whether the view turns
    // with any mouse movement at all.
    void SetRotateButtons(bool bLeft, bool bMiddle, bool bRight, bool bRotateWithoutButtonDown = false);
    void SetClipToBoundary(bool bClipToBoundary, const D3DXVECTOR3* pvMinBoundary, const D3DXVECTOR3* pvMaxBoundary);
    void SetEnableYAxisMovement(bool bEnableYAxisMovement) { m_bEnableYAxisMovement = bEnableYAxisMovement; }
    // Radians per pixel of mouse movement, and units per second at full speed.
    void SetScalers(FLOAT fRotationScaler, FLOAT fMoveScaler);
    // The point to orbit, or null for free flight. Moving the centre of an
    // orbit carries the eye and the Home position along with it.
    void SetOrbitCenter(const D3DXVECTOR3* pvCenter);
    // In an orbit, puts the eye at fDistance from the centre on its line from
    // the centre (never nearer than the least orbit distance); the keys' move
    // of the next frame goes on from there.
    void SetOrbitDistance(FLOAT fDistance);

    const D3DXMATRIX* GetViewMatrix() const { return &m_mView; }
    const D3DXMATRIX* GetProjMatrix() const { return &m_mProj; }
    const D3DXVECTOR3* GetEyePt() const { return &m_vEye; }

protected:
    enum CameraKey
    {
        KeyStrafeLeft,
        KeyStrafeRight,
        KeyMoveForward,
        KeyMoveBackward,
        KeyMoveUp,
        KeyMoveDown,
        KeyReset,
        KeyCount,
    };

    // The camera key of a virtual-key code; KeyCount for keys the camera ignores.
    static CameraKey KeyFromVirtualKey(WPARAM wVirtualKey);
    // Held now, or pressed at some time since the last frame.
    bool IsKeyActive(CameraKey key) const { return m_bKeyDown[key] || m_bKeyPressed[key]; }
    // The direction the active keys ask for, each axis -1, 0 or 1, in camera space.
    D3DXVECTOR3 KeyboardDirection() const;
    // Eases the velocity toward the held keys' direction at full speed.
    void UpdateVelocity(FLOAT fElapsedTime);
    // The mouse movement gathered since the last call, in pixels.
    D3DXVECTOR2 TakeMouseDelta();
    bool IsRotating() const;
    void ClipToBoundary(D3DXVECTOR3* pV) const;
    void Reset();
    // Yaw and pitch of a direction of view, so that turning continues from it.
    void AimAlong(const D3DXVECTOR3& vDirection);

    D3DXMATRIX m_mView;
    D3DXMATRIX m_mProj;
    D3DXVECTOR3 m_vEye;
    D3DXVECTOR3 m_vLookAt;
    D3DXVECTOR3 m_vDefaultEye;
    D3DXVECTOR3 m_vDefaultLookAt;
    FLOAT m_fYaw;
    FLOAT m_fPitch;
    D3DXVECTOR3 m_vVelocity;

    bool m_bKeyDown[KeyCount];
    // Set by a key-down, cleared once a frame has moved: a tap shorter than a
    // frame is not lost.
    bool m_bKeyPressed[KeyCount];
    bool m_bLeftDown, m_bMiddleDown, m_bRightDown;
    bool m_bRotateLeft, m_bRotateMiddle, m_bRotateRight, m_bRotateWithoutButton;
    bool m_bHaveMousePosition;
    int m_nLastMouseX, m_nLastMouseY;
    D3DXVECTOR2 m_vMouseDelta;

    FLOAT m_fRotationScaler;
    FLOAT m_fMoveScaler;
    bool m_bEnableYAxisMovement;
    bool m_bClipToBoundary;
    D3DXVECTOR3 m_vMinBoundary;
    D3DXVECTOR3 m_vMaxBoundary;
    bool m_bOrbit;
    D3DXVECTOR3 m_vOrbitCenter;
};

class CFirstPersonCamera : public CBaseCamera
{
public:
    // Turns by the mouse drag of the frame, moves by the held keys in the
    // direction the camera faces, keeps the eye in its box and rebuilds the view.
    void FrameMove(FLOAT fElapsedTime) override;

private:
    // The frame's move, in camera space, through the world in free flight.
    void MoveFreely(const D3DXVECTOR3& vMove, const D3DXMATRIX& rotation);
    // The frame's move, in camera space, around the orbit centre.
    void MoveAroundCenter(const D3DXVECTOR3& vMove, const D3DXMATRIX& rotation);
    // The view matrix from the eye, the look-at point and the turn.
    void UpdateView(const D3DXMATRIX& rotation);
};
