// The device's side of the debug lines, the bodies' pictures of their own
// steering state, and the overlay that puts them together.
#include "render/DebugOverlay.h"

#include "flock/FlockState.h"
#include "flock/SteeringParams.h"
#include "foundation/DebugDraw.h"
#include "platform/d3dx9/d3dx9_line.h"

#include <vector>

bool g_bDrawDebugging = false;
bool g_bDrawCircles = false;
bool g_bDrawWandering = false;

namespace {

// The line object every debug line is drawn with, made on the first line after
// each reset and released at every loss.
ID3DXLine* s_pLine = nullptr;

// The sink's context is the device the line object is made on.
void DrawPolylineOnDevice(void* pDevice, const D3DXMATRIX* pTransform, const D3DXVECTOR3* pPoints, int nCount,
                          const D3DXCOLOR& color)
{
    if (!s_pLine)
        D3DXCreateLine(static_cast<IDirect3DDevice9*>(pDevice), &s_pLine);
    // Without a line object nothing is drawn; the next line tries again.
    if (s_pLine)
        s_pLine->DrawTransform(pPoints, static_cast<DWORD>(nCount), pTransform, static_cast<DWORD>(color));
}

// One body's heading and steering force, and its wander and distance spheres
// as the options ask.
void DrawBodyPicture(const DebugLineSink& sink, const D3DXMATRIX* pTransform, const FlockBody& body)
{
    const Vector3 p = body.m_vPosition, h = body.m_vHeading;
    g_pDebugDraw->DrawLine(sink, pTransform, p, p + h * 5.0f, 2, true);
    g_pDebugDraw->DrawLine(sink, pTransform, p, p + body.m_vSteeringForce.Normalized() * 5.0f, 3, true);
    if (g_bDrawWandering)
    {
        const Vector3 vWanderCentre = p + h * g_fWanderDistance;
        const D3DXVECTOR3 vSphereCentre = vWanderCentre;
        g_pDebugDraw->DrawSphere(sink, pTransform, &vSphereCentre, g_fWanderRadius, 1);
        g_pDebugDraw->DrawLine(sink, pTransform, vWanderCentre,
                               vWanderCentre + body.m_vWanderTarget.Normalized() * g_fWanderRadius, 1, true);
    }
    if (g_bDrawCircles)
    {
        const D3DXVECTOR3 vCentre = p;
        g_pDebugDraw->DrawSphere(sink, pTransform, &vCentre, g_fSeparationDistance, 5);
        g_pDebugDraw->DrawSphere(sink, pTransform, &vCentre, g_fViewDistance, static_cast<UINT>(body.m_nColorIndex));
    }
}

// The root's picture with its longer heading and force, then its children's
// pictures only: below the root's children, groups are not drawn, and agents
// are drawn by the loop over every agent.
void DrawRootPicture(const DebugLineSink& sink, const D3DXMATRIX* pTransform, const FlockState& flock)
{
    const FlockBody root = flock.Body(flock.Root());
    DrawBodyPicture(sink, pTransform, root);
    const Vector3 p = root.m_vPosition;
    g_pDebugDraw->DrawLine(sink, pTransform, p, p + root.m_vHeading * 25.0f, 1, true);
    g_pDebugDraw->DrawLine(sink, pTransform, p, p + root.m_vSteeringForce.Normalized() * 25.0f, 3, true);
    const FlockGroupLinks& links = flock.Group(flock.Root());
    for (uint32_t nChild = links.nFirstChild; nChild < links.nFirstChild + links.nChildCount; ++nChild)
        DrawBodyPicture(sink, pTransform, flock.Body(nChild));
}

}  // namespace

void DrawDebugOverlay(IDirect3DDevice9* pDevice, const D3DXMATRIX* pViewProj, const D3DXVECTOR3& vLight,
                      const DebugScene& scene)
{
    const DebugLineSink sink = {DrawPolylineOnDevice, pDevice};
    const D3DXVECTOR3 vOrigin(0, 0, 0);
    g_pDebugDraw->DrawLine(sink, pViewProj, vOrigin, D3DXVECTOR3(10, 0, 0), 2, true);
    g_pDebugDraw->DrawLine(sink, pViewProj, vOrigin, D3DXVECTOR3(0, 10, 0), 3, true);
    g_pDebugDraw->DrawLine(sink, pViewProj, vOrigin, D3DXVECTOR3(0, 0, 10), 4, true);
    if (scene.pGoal)
        g_pDebugDraw->DrawSphere(sink, pViewProj, scene.pGoal, 5.0f, 7);
    g_pDebugDraw->DrawLine(sink, pViewProj, vOrigin, vLight, 5, true);

    if (!g_bDrawDebugging)
        return;
    if (!scene.pFlock)
        return;
    for (uint32_t nAgent = 0; nAgent < scene.pFlock->AgentCount(); ++nAgent)
        DrawBodyPicture(sink, pViewProj, scene.pFlock->Body(nAgent));
    DrawRootPicture(sink, pViewProj, *scene.pFlock);
}

void ReleaseDebugOverlay()
{
    if (s_pLine)
    {
        s_pLine->Release();
        s_pLine = nullptr;
    }
}
