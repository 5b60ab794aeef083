#include "probe_report.h"

#include "app/AgentRenderer.h"
#include "app/CameraControl.h"
#include "app/FollowCamera.h"
#include "app/Panel.h"
#include "flock/FlockBuild.h"
#include "flock/FlockState.h"
#include "render/CameraSetup.h"

#include <algorithm>
#include <cmath>

void ReportCamera()
{
    // A left-handed look-at view matrix holds the unit direction of view in
    // its third column.
    const D3DXMATRIX& mView = *g_Camera.GetViewMatrix();
    Report("viewDirection", D3DXVECTOR3(mView._13, mView._23, mView._33));
    // A left-handed perspective projection scales y by cot(fov / 2) and x by
    // that over the aspect ratio, so their quotient is the aspect ratio.
    const D3DXMATRIX& mProj = *g_Camera.GetProjMatrix();
    Report("projAspect", mProj._22 / mProj._11);
    Report("g_bFollowFlock", g_bFollowFlock);
    Report("g_nFlySpeedStep", g_nFlySpeedStep);
    Report("flySpeed", FlySpeed());
    Report("g_fFollowZoom", g_fFollowZoom);
    Report("panelLeft", g_HUD.GetPanelRect().nLeft);
    if (!g_pFlock)
        return;
    // Where the root group and the agents are in the picture: normalised device
    // coordinates, x and y from -1 to 1 across the view, z from 0 to 1 in depth.
    D3DXMATRIX mViewProj;
    D3DXMatrixMultiply(&mViewProj, &mView, &mProj);
    const auto InView = [&](const Vector3& vPosition) {
        const D3DXVECTOR3 vWorld = vPosition;
        D3DXVECTOR3 vDevice;
        D3DXVec3TransformCoord(&vDevice, &vWorld, &mViewProj);
        return vDevice;
    };
    Report("rootInView", InView(g_pFlock->Position(g_pFlock->Root())));
    // Every agent's place in the picture: how many are in it, the box of their
    // places (the worst agent on each side), and where their mean lies.
    int nAgentsInView = 0;
    D3DXVECTOR3 vLeast(INFINITY, INFINITY, INFINITY), vMost(-INFINITY, -INFINITY, -INFINITY);
    Vector3 vSum;
    for (uint32_t nAgent = 0; nAgent < g_pFlock->AgentCount(); ++nAgent)
    {
        const D3DXVECTOR3 v = InView(g_pFlock->Position(nAgent));
        nAgentsInView += std::abs(v.x) <= 1.0f && std::abs(v.y) <= 1.0f && v.z >= 0.0f && v.z <= 1.0f;
        vLeast = D3DXVECTOR3(std::min(vLeast.x, v.x), std::min(vLeast.y, v.y), std::min(vLeast.z, v.z));
        vMost = D3DXVECTOR3(std::max(vMost.x, v.x), std::max(vMost.y, v.y), std::max(vMost.z, v.z));
        vSum = vSum + g_pFlock->Position(nAgent);
    }
    Report("agentsInView", nAgentsInView);
    Report("agentsViewLeast", vLeast);
    Report("agentsViewMost", vMost);
    const float fCount = static_cast<float>(std::max<uint32_t>(1, g_pFlock->AgentCount()));
    const Vector3 vMean = vSum * (1.0f / fCount);
    Report("agentsMean", vMean);
    Report("agentsMeanInView", InView(vMean));
    Report("extentCentre", AgentExtentOfLastFill().vCentre);
    Report("extentRadius", AgentExtentOfLastFill().fRadius);
}
