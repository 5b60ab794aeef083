/*
 * Feeds a first-person camera window messages and fixed frame steps, then reads back the eye, view
 * and projection it arrives at. The first fixture's helpers carry the cases: Send passes one
 * message, Run and Drag step frames, and ViewOf turns a world point into view space, where its
 * offset and depth can be checked directly. The second fixture aims the same camera at an orbit
 * centre and reuses those helpers. A case that sends input steps at least one frame before it
 * looks at the result.
 */
#include "platform/dxut/dxut_camera.h"
#include "platform/win32/virtual_keys.h"
#include "platform/win32/window_messages.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class Camera : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The eye starts inside the box, 65 units from the x wall and 75 from the y and z walls,
        // so short moves are not clamped.
        const D3DXVECTOR3 eye(910, 900, -900), at(0, 0, 0), minimum(-975, -975, -975), maximum(975, 975, 975);
        m_Camera.SetViewParams(&eye, &at);
        m_Camera.SetProjParams(0.785398f, 4.0f / 3.0f, 1.0f, 5000.0f);
        // Just the third flag is set; the drags below show it to be the right button.
        m_Camera.SetRotateButtons(false, false, true, false);
        m_Camera.SetClipToBoundary(true, &minimum, &maximum);
        m_Camera.SetScalers(0.01f, 1170.0f);
    }

    void Send(UINT uMsg, WPARAM wParam = 0, LPARAM lParam = 0)
    {
        EXPECT_EQ(m_Camera.HandleMessages(nullptr, uMsg, wParam, lParam), FALSE);
    }

    // The frame step comes before the release, so the camera sees the new position while the
    // button is still down. A dx of 50 drags from (100, 100) to (150, 100), with no vertical part.
    void Drag(UINT uDown, UINT uUp, int dx)
    {
        Send(uDown, 0, MAKELPARAM(100, 100));
        Send(WM_MOUSEMOVE, 0, MAKELPARAM(100 + dx, 100));
        m_Camera.FrameMove(1.0f / 60.0f);
        Send(uUp, 0, MAKELPARAM(100 + dx, 100));
    }

    void Run(float fSeconds)
    {
        // The cast drops any fraction of a frame: 0.5 seconds gives 30 steps and 0.1 gives 6.
        // Fixed steps keep the results independent of the clock.
        for (int i = 0; i < int(fSeconds * 60); ++i)
            m_Camera.FrameMove(1.0f / 60.0f);
    }

    D3DXVECTOR3 ViewOf(const D3DXVECTOR3& p) const
    {
        D3DXVECTOR3 out;
        D3DXVec3TransformCoord(&out, &p, m_Camera.GetViewMatrix());
        return out;
    }

    CFirstPersonCamera m_Camera;
};

TEST_F(Camera, StartsLookingAtTheOrigin)
{
    m_Camera.FrameMove(0.0f);
    const D3DXVECTOR3 origin = ViewOf(D3DXVECTOR3(0, 0, 0));
    EXPECT_NEAR(origin.x, 0.0f, 0.05f);
    EXPECT_NEAR(origin.y, 0.0f, 0.05f);
    EXPECT_NEAR(origin.z, std::sqrt(910.f * 910 + 900 * 900 + 900 * 900), 0.5f);
    EXPECT_EQ(m_Camera.GetEyePt()->x, 910.0f);
}

TEST_F(Camera, OnlyTheRotateButtonsTurnTheView)
{
    // Copied, because GetViewMatrix returns a pointer and the matrix behind it may have changed by
    // the time of the comparison.
    const D3DXMATRIX before = *m_Camera.GetViewMatrix();
    Drag(WM_LBUTTONDOWN, WM_LBUTTONUP, 50);
    EXPECT_NEAR(m_Camera.GetViewMatrix()->_11, before._11, 1e-5f) << "the left button must not turn the view";

    Drag(WM_RBUTTONDOWN, WM_RBUTTONUP, 50);
    EXPECT_GT(std::abs(m_Camera.GetViewMatrix()->_11 - before._11), 0.1f);

    // The same drag with all flags off shows that the flag, not the button itself, decides. The
    // reference is now the view already turned by the drag before.
    m_Camera.SetRotateButtons(false, false, false, false);
    const D3DXMATRIX turned = *m_Camera.GetViewMatrix();
    Drag(WM_RBUTTONDOWN, WM_RBUTTONUP, 50);
    EXPECT_NEAR(m_Camera.GetViewMatrix()->_11, turned._11, 1e-5f);
}

TEST_F(Camera, ArrowKeysMoveTheEyeAndHomeResetsIt)
{
    Send(WM_KEYDOWN, VK_UP);
    Run(0.5f);
    Send(WM_KEYUP, VK_UP);
    const D3DXVECTOR3 eye = *m_Camera.GetEyePt();
    // The look-at point is the origin, so the eye's length is its distance to it: it starts near
    // 1564.6 and must fall below 1464.6.
    EXPECT_LT(D3DXVec3Length(&eye), std::sqrt(910.f * 910 + 900 * 900 + 900 * 900) - 100.0f)
        << "forward is toward the look-at point";

    // The drag brings it to rest shortly after the key is released.
    Run(1.0f);
    const D3DXVECTOR3 rested = *m_Camera.GetEyePt();
    Run(0.5f);
    EXPECT_NEAR(m_Camera.GetEyePt()->x, rested.x, 1e-2f);

    Send(WM_KEYDOWN, VK_HOME);
    m_Camera.FrameMove(1.0f / 60.0f);
    Send(WM_KEYUP, VK_HOME);
    EXPECT_NEAR(m_Camera.GetEyePt()->x, 910.0f, 1e-3f);
    EXPECT_NEAR(m_Camera.GetEyePt()->z, -900.0f, 1e-3f);
}

// A key pressed and released between two frames acts in the next frame, as a
// key held through it would: taps are not lost at low frame rates.
TEST_F(Camera, ATapBetweenFramesCounts)
{
    Send(WM_KEYDOWN, VK_UP);
    Send(WM_KEYUP, VK_UP);
    m_Camera.FrameMove(1.0f / 60.0f);
    const D3DXVECTOR3 moved = *m_Camera.GetEyePt();
    EXPECT_NE(moved.x, 910.0f) << "a tap of Up moves the eye";

    Run(1.0f);
    Send(WM_KEYDOWN, VK_HOME);
    Send(WM_KEYUP, VK_HOME);
    m_Camera.FrameMove(1.0f / 60.0f);
    EXPECT_EQ(m_Camera.GetEyePt()->x, 910.0f) << "a tap of Home resets the eye";
    EXPECT_EQ(m_Camera.GetEyePt()->z, -900.0f);

    // The tap is forgotten once a frame has used it.
    Run(1.0f);
    EXPECT_EQ(m_Camera.GetEyePt()->x, 910.0f);
}

// An orbit: the camera keeps its centre in the middle of the view, and the
// centre carries the eye with it.
class OrbitCamera : public Camera
{
protected:
    void SetUp() override
    {
        // The base sets projection, buttons, box and scalers; the view it sets is then replaced by
        // one 300 units from the centre.
        Camera::SetUp();
        const D3DXVECTOR3 eye(0, 0, -300), at(0, 0, 0);
        m_Camera.SetViewParams(&eye, &at);
        m_Camera.SetOrbitCenter(&m_vCenter);
    }

    // Where the centre lies in view space: on the axis of view at the distance.
    void ExpectCenterAhead(float fDistance, float fTolerance)
    {
        const D3DXVECTOR3 center = ViewOf(m_vCenter);
        EXPECT_NEAR(center.x, 0.0f, 1e-2f);
        EXPECT_NEAR(center.y, 0.0f, 1e-2f);
        EXPECT_NEAR(center.z, fDistance, fTolerance);
    }

    // A member, so that the address handed to the camera stays good for the whole test.
    D3DXVECTOR3 m_vCenter = D3DXVECTOR3(0, 0, 0);
};

TEST_F(OrbitCamera, TheCenterCarriesTheEyeAndHome)
{
    // Moving the centre from the origin by (100, 50, 20) must take the eye from (0, 0, -300) to
    // (100, 50, -280), leaving the distance at 300.
    m_vCenter = D3DXVECTOR3(100, 50, 20);
    m_Camera.SetOrbitCenter(&m_vCenter);
    m_Camera.FrameMove(1.0f / 60.0f);
    EXPECT_NEAR(m_Camera.GetEyePt()->x, 100.0f, 1e-3f);
    EXPECT_NEAR(m_Camera.GetEyePt()->z, -280.0f, 1e-3f);
    ExpectCenterAhead(300.0f, 1e-2f);

    Send(WM_KEYDOWN, VK_UP);
    Run(0.2f);
    Send(WM_KEYUP, VK_UP);
    Run(0.5f);
    Send(WM_KEYDOWN, VK_HOME);
    Send(WM_KEYUP, VK_HOME);
    m_Camera.FrameMove(1.0f / 60.0f);
    ExpectCenterAhead(300.0f, 1e-2f);
}

TEST_F(OrbitCamera, SidewaysAndUpKeysAndTheDragSwingAroundTheCenter)
{
    for (UINT nKey : {VK_LEFT, VK_RIGHT, VK_PRIOR, VK_NEXT})
    {
        const D3DXMATRIX before = *m_Camera.GetViewMatrix();
        Send(WM_KEYDOWN, nKey);
        Run(0.1f);
        Send(WM_KEYUP, nKey);
        Run(0.5f);
        SCOPED_TRACE(nKey);
        // Turning sideways shows in _31 and tilting up or down in _32, so the sum catches
        // whichever of the two the key causes.
        EXPECT_GT(std::abs(m_Camera.GetViewMatrix()->_31 - before._31) +
                      std::abs(m_Camera.GetViewMatrix()->_32 - before._32),
                  0.05f)
            << "the view turns";
        ExpectCenterAhead(300.0f, 0.5f);
    }
    const D3DXMATRIX before = *m_Camera.GetViewMatrix();
    Drag(WM_RBUTTONDOWN, WM_RBUTTONUP, 50);
    EXPECT_GT(std::abs(m_Camera.GetViewMatrix()->_11 - before._11), 0.1f);
    ExpectCenterAhead(300.0f, 0.5f);
}

TEST_F(OrbitCamera, ForwardClosesInWithoutPassingTheCenter)
{
    Send(WM_KEYDOWN, VK_UP);
    Run(0.1f);
    const D3DXVECTOR3 closer = ViewOf(m_vCenter);
    EXPECT_LT(closer.z, 290.0f);
    ExpectCenterAhead(closer.z, 1e-3f);
    // Up is still held from above. Had the eye gone straight through the centre, the centre's
    // view-space z would turn negative.
    Run(2.0f);
    const D3DXVECTOR3 nearest = ViewOf(m_vCenter);
    EXPECT_GE(nearest.z, 0.99f) << "the eye stops short of the centre";
    EXPECT_NEAR(nearest.x, 0.0f, 1e-3f);
}

TEST_F(Camera, TheBoxHoldsTheEye)
{
    Send(WM_KEYDOWN, VK_DOWN);
    Send(WM_KEYDOWN, VK_PRIOR);
    Run(5.0f);
    const D3DXVECTOR3 eye = *m_Camera.GetEyePt();
    for (float f : {eye.x, eye.y, eye.z})
        EXPECT_LE(std::abs(f), 975.0f);
    // Exact, because the eye must end on the wall itself and not merely somewhere below it.
    EXPECT_EQ(eye.y, 975.0f);
}

TEST_F(Camera, WithoutYAxisMovementTheEyeStaysLevel)
{
    m_Camera.SetEnableYAxisMovement(false);
    Send(WM_KEYDOWN, VK_UP);
    Send(WM_KEYDOWN, VK_NEXT);
    Run(0.5f);
    // Looking down at the origin, Up alone would lower the eye, and Page Down adds to that. Height
    // must stay exactly 900 while x still drops by more than 10.
    EXPECT_EQ(m_Camera.GetEyePt()->y, 900.0f);
    EXPECT_LT(m_Camera.GetEyePt()->x, 900.0f);
}

TEST_F(Camera, ProjectionFollowsTheAspectRatio)
{
    m_Camera.SetProjParams(0.785398f, 2.0f, 1.0f, 5000.0f);
    const D3DXMATRIX* pProj = m_Camera.GetProjMatrix();
    EXPECT_NEAR(pProj->_22 / pProj->_11, 2.0f, 1e-5f);
    // The vertical scale is the cotangent of half the field of view, about 2.414 here, and the
    // horizontal one is that divided by the aspect ratio.
    EXPECT_NEAR(pProj->_22, 1.0f / std::tan(0.785398f / 2), 1e-4f);
}

}  // namespace
