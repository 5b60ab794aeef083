// The drawing half of DebugDraw, the entities' pictures of their own steering
// state, and the overlay that puts them together.
#include "render/DebugOverlay.h"

#include "flock/FlockState.h"
#include "flock/SteeringParams.h"
#include "foundation/DebugDraw.h"
#include "platform/d3dx9/d3dx9_line.h"

#include <vector>

DebugDraw* g_pDebugDraw = nullptr;
bool g_bDrawDebugging = false;
bool g_bDrawCircles = false;
bool g_bDrawWandering = false;

void DebugDraw::DrawPolyline(IDirect3DDevice9* pDevice, const D3DXMATRIX* pTransform, const D3DXVECTOR3* pPoints,
                             INT nCount, const D3DXCOLOR* pColor, bool bArrowHead)
{
    if (nCount < 2)
        return;
    if (!m_pLine)
        D3DXCreateLine(pDevice, &m_pLine);
    // Without a line object nothing is drawn; the next draw tries again.
    if (!m_pLine)
        return;

    const D3DCOLOR color = static_cast<DWORD>(*pColor);
    m_pLine->DrawTransform(pPoints, static_cast<DWORD>(nCount), pTransform, color);
    if (!bArrowHead)
        return;

    // A head of fixed size: 0.4 back from the tip along the last segment, 0.2 to
    // each side in the horizontal plane.
    const D3DXVECTOR3& vTip = pPoints[nCount - 1];
    D3DXVECTOR3 vBack = pPoints[nCount - 2] - vTip;
    D3DXVec3Normalize(&vBack, &vBack);
    const D3DXVECTOR3 vSide(-vBack.z, 0.0f, vBack.x);
    const D3DXVECTOR3 head[3] = {vTip + (vBack + vBack + vSide) * 0.2f, vTip, vTip + (vBack + vBack - vSide) * 0.2f};
    m_pLine->DrawTransform(head, 3, pTransform, color);
}

void DebugDraw::DrawLine(IDirect3DDevice9* pDevice, const D3DXMATRIX* pTransform, D3DXVECTOR3 vFrom, D3DXVECTOR3 vTo,
                         UINT nColorIndex, bool bArrowHead)
{
    const D3DXCOLOR color = ColorFromIndex(nColorIndex);
    const D3DXVECTOR3 points[2] = {vFrom, vTo};
    DrawPolyline(pDevice, pTransform, points, 2, &color, bArrowHead);
}

void DebugDraw::DrawSphere(IDirect3DDevice9* pDevice, const D3DXMATRIX* pTransform, const D3DXVECTOR3* pCenter,
                           float fRadius, UINT nColorIndex)
{
    const D3DXCOLOR color = ColorFromIndex(nColorIndex);
    const D3DXVECTOR3& c = *pCenter;
    D3DXVECTOR3 aroundX[kCirclePoints], horizontal[kCirclePoints], aroundZ[kCirclePoints];
    for (int i = 0; i < kCirclePoints; ++i)
    {
        const float fCos = fRadius * m_fCos[i], fSin = fRadius * m_fSin[i];
        aroundX[i] = D3DXVECTOR3(c.x, c.y + fCos, c.z + fSin);
        horizontal[i] = D3DXVECTOR3(c.x + fCos, c.y, c.z + fSin);
        aroundZ[i] = D3DXVECTOR3(c.x + fCos, c.y + fSin, c.z);
    }
    DrawPolyline(pDevice, pTransform, aroundX, kCirclePoints, &color, false);
    DrawPolyline(pDevice, pTransform, horizontal, kCirclePoints, &color, false);
    DrawPolyline(pDevice, pTransform, aroundZ, kCirclePoints, &color, false);
}

void DebugDraw::ReleaseDeviceObjects()
{
    if (m_pLine)
    {
        m_pLine->Release();
        m_pLine = nullptr;
    }
}

namespace {

// One body's heading and steering force, and its wander and distance spheres
// as the options ask.
void DrawBodyPicture(IDirect3DDevice9* pDevice, const D3DXMATRIX* pTransform, const FlockBody& body)
{
    const Vector3 p = body.m_vPosition, h = body.m_vHeading;
    g_pDebugDraw->DrawLine(pDevice, pTransform, p, p + h * 5.0f, 2, true);
    g_pDebugDraw->DrawLine(pDevice, pTransform, p, p + body.m_vSteeringForce.Normalized() * 5.0f, 3, true);
    if (g_bDrawWandering)
    {
        const Vector3 vWanderCentre = p + h * g_fWanderDistance;
        const D3DXVECTOR3 vSphereCentre = vWanderCentre;
        g_pDebugDraw->DrawSphere(pDevice, pTransform, &vSphereCentre, g_fWanderRadius, 1);
        g_pDebugDraw->DrawLine(pDevice, pTransform, vWanderCentre,
                               vWanderCentre + body.m_vWanderTarget.Normalized() * g_fWanderRadius, 1, true);
    }
    if (g_bDrawCircles)
    {
        const D3DXVECTOR3 vCentre = p;
        g_pDebugDraw->DrawSphere(pDevice, pTransform, &vCentre, g_fSeparationDistance, 5);
        g_pDebugDraw->DrawSphere(pDevice, pTransform, &vCentre, g_fViewDistance, static_cast<UINT>(body.m_nColorIndex));
    }
}

// The root's picture with its longer heading and force, then its children's
// pictures only: below the root's children, groups are not drawn, and agents
// are drawn by the loop over every agent.
void DrawRootPicture(IDirect3DDevice9* pDevice, const D3DXMATRIX* pTransform, const FlockState& flock)
{
    const FlockBody root = flock.Body(flock.Root());
    DrawBodyPicture(pDevice, pTransform, root);
    const Vector3 p = root.m_vPosition;
    g_pDebugDraw->DrawLine(pDevice, pTransform, p, p + root.m_vHeading * 25.0f, 1, true);
    g_pDebugDraw->DrawLine(pDevice, pTransform, p, p + root.m_vSteeringForce.Normalized() * 25.0f, 3, true);
    const FlockGroupLinks& links = flock.Group(flock.Root());
    for (uint32_t nChild = links.nFirstChild; nChild < links.nFirstChild + links.nChildCount; ++nChild)
        DrawBodyPicture(pDevice, pTransform, flock.Body(nChild));
}

}  // namespace

void DrawDebugOverlay(IDirect3DDevice9* pDevice, const D3DXMATRIX* pViewProj, const D3DXVECTOR3& vLight,
                      const DebugScene& scene)
{
    const D3DXVECTOR3 vOrigin(0, 0, 0);
    g_pDebugDraw->DrawLine(pDevice, pViewProj, vOrigin, D3DXVECTOR3(10, 0, 0), 2, true);
    g_pDebugDraw->DrawLine(pDevice, pViewProj, vOrigin, D3DXVECTOR3(0, 10, 0), 3, true);
    g_pDebugDraw->DrawLine(pDevice, pViewProj, vOrigin, D3DXVECTOR3(0, 0, 10), 4, true);
    if (scene.pGoal)
        g_pDebugDraw->DrawSphere(pDevice, pViewProj, scene.pGoal, 5.0f, 7);
    g_pDebugDraw->DrawLine(pDevice, pViewProj, vOrigin, vLight, 5, true);

    if (!g_bDrawDebugging)
        return;
    if (!scene.pFlock)
        return;
    for (uint32_t nAgent = 0; nAgent < scene.pFlock->AgentCount(); ++nAgent)
        DrawBodyPicture(pDevice, pViewProj, scene.pFlock->Body(nAgent));
    DrawRootPicture(pDevice, pViewProj, *scene.pFlock);
}
