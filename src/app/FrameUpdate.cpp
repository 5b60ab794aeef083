#include "app/FrameUpdate.h"

#include "app/CameraControl.h"
#include "app/DeviceCallbacks.h"
#include "app/Panel.h"
#include "app/PanelNote.h"
#include "app/Screenshot.h"
#include "app/SingleStep.h"
#include "app/Startup.h"
#include "flock/FlockBuild.h"
#include "flock/FlockState.h"
#include "flock/FlockStepper.h"
#include "foundation/DebugDraw.h"
#include "foundation/WorkerPool.h"
#include "render/CameraSetup.h"
#include "render/DebugOverlay.h"
#include "render/FarAgents.h"

#include <algorithm>
#include <new>
#include <string>

IDirect3DVertexBuffer9* g_pInstanceVB = nullptr;
D3DXMATRIX* g_InstanceMatrices = nullptr;
D3DXCOLOR* g_InstanceColors = nullptr;
AgentLook* g_InstanceLooks = nullptr;
IDirect3DVertexBuffer9* g_pPointVB = nullptr;
int g_nInstanceCapacity = 0;
bool g_bRebuildInstanceData = true;

bool g_bShowHelp = true;
bool g_bShowStats = true;
bool g_bShowKeyHelp = false;

namespace {

// Arrays for every agent; when either cannot be had, neither exists and the
// frame shows no agents rather than writing past their end.
void AllocateInstanceArrays()
{
    FreeInstanceArrays();
    const size_t nAgents = static_cast<size_t>(std::max(g_nNumAgents, 0));
    g_InstanceMatrices = new (std::nothrow) D3DXMATRIX[nAgents];
    g_InstanceColors = new (std::nothrow) D3DXCOLOR[nAgents];
    g_InstanceLooks = new (std::nothrow) AgentLook[nAgents];
    if (!g_InstanceMatrices || !g_InstanceColors || !g_InstanceLooks)
    {
        FreeInstanceArrays();
        return;
    }
    g_nInstanceCapacity = static_cast<int>(nAgents);
}

// Agents per piece of the fill handed to a worker.
constexpr size_t kAgentsPerFillPiece = 4096;

// What the fill of one frame reads: the flock, how each agent is drawn for
// this frame's camera, and the palette's colours by index.
struct InstanceFill
{
    const FlockState* pFlock;
    AgentLookTest lookTest;
    D3DXCOLOR colors[8];
};

// The agents [nBegin, nEnd) of the flock, as far as the arrays reach.
void FillInstances(void* pContext, size_t nBegin, size_t nEnd)
{
    const InstanceFill& fill = *static_cast<const InstanceFill*>(pContext);
    nEnd = std::min(nEnd, static_cast<size_t>(g_nInstanceCapacity));
    for (size_t i = nBegin; i < nEnd; ++i)
    {
        const uint32_t nAgent = static_cast<uint32_t>(i);
        const D3DXMATRIX& mWorld = g_InstanceMatrices[i] =
            InstanceMatrix(fill.pFlock->Heading(nAgent), fill.pFlock->Position(nAgent));
        g_InstanceColors[i] = fill.colors[fill.pFlock->ColorIndexOf(nAgent) & 7];
        g_InstanceLooks[i] = LookOf(fill.lookTest, D3DXVECTOR3(mWorld._41, mWorld._42, mWorld._43));
    }
}

}  // namespace

D3DXMATRIX InstanceMatrix(const Vector3& h, const Vector3& p)
{
    const Vector3 vSide = h.Cross(Vector3(0.0f, 1.0f, 0.0f)).Normalized();
    const Vector3 vUp = vSide.Cross(h);
    // One row of the matrix a line.
    // clang-format off
    return D3DXMATRIX(h.x, h.y, h.z, 0.0f,
                      vUp.x, vUp.y, vUp.z, 0.0f,
                      vSide.x, vSide.y, vSide.z, 0.0f,
                      p.x, p.y, p.z, 1.0f);
    // clang-format on
}

void FreeInstanceArrays()
{
    delete[] g_InstanceMatrices;
    delete[] g_InstanceColors;
    delete[] g_InstanceLooks;
    g_InstanceMatrices = nullptr;
    g_InstanceColors = nullptr;
    g_InstanceLooks = nullptr;
    g_nInstanceCapacity = 0;
}

void CALLBACK OnFrameMove(IDirect3DDevice9* pd3dDevice, double, float fElapsedTime, void*)
{
    MoveCamera(DXUTGetRealElapsedTime());

    if (g_bRebuildInstanceData)
    {
        // The reset made the buffers for the flock at start; a new flock of
        // another size needs them made again, and without them no agent shows.
        if (FAILED(FitAgentBuffers(pd3dDevice)))
            ShowPanelNote("Not enough video memory for the vertex buffers of " + std::to_string(g_nNumAgents) +
                              " agents, so none is drawn",
                          true);
        AllocateInstanceArrays();
        g_bRebuildInstanceData = false;
    }

    // The stepper and its workers exist exactly while the flock does.
    if (!g_pFlockStepper)
        return;
    InstanceFill fill;
    fill.pFlock = g_pFlock;
    fill.lookTest = MakeAgentLookTest(*g_Camera.GetViewMatrix(), *g_Camera.GetProjMatrix(),
                                      DXUTGetBackBufferSurfaceDesc()->Height, g_fMeshRadius, FarAgentsAsPoints());
    for (UINT nIndex = 0; nIndex < 8; ++nIndex)
        fill.colors[nIndex] = g_pDebugDraw->ColorFromIndex(nIndex);
    float fStepTime = 0.0f;
    const bool bStep = TakeFlockStep(fElapsedTime, &fStepTime);
    // The step fills every agent's record as soon as the agent has moved, on the
    // worker that moved it and while its data is in that worker's caches; a
    // paused frame fills without a step.
    if (bStep)
    {
        g_pFlockStepper->Step(CurrentStepParams(fStepTime), AgentRangeVisitor{FillInstances, &fill});
        return;
    }
    g_pWorkerPool->ForEachRange(g_pFlock->AgentCount(), kAgentsPerFillPiece,
                                [&fill](size_t nBegin, size_t nEnd) { FillInstances(&fill, nBegin, nEnd); });
}

LRESULT CALLBACK MsgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam, bool* pbNoFurtherProcessing, void*)
{
    g_DialogResourceManager.MsgProc(hWnd, uMsg, wParam, lParam);
    // F3 always goes on to the framework's own hot key, past panel and camera.
    if (uMsg == WM_KEYDOWN && wParam == VK_F3)
    {
        *pbNoFurtherProcessing = false;
        return 0;
    }
    *pbNoFurtherProcessing = g_HUD.MsgProc(hWnd, uMsg, wParam, lParam);
    if (!*pbNoFurtherProcessing)
        HandleCameraMessage(hWnd, uMsg, wParam, lParam);
    return 0;
}

void CALLBACK KeyboardProc(UINT nChar, bool bKeyDown, bool, void*)
{
    if (!bKeyDown)
        return;
    switch (nChar)
    {
    case VK_F1: g_bShowHelp = !g_bShowHelp; break;
    case VK_F4: g_bShowStats = !g_bShowStats; break;
    case 'F': ToggleFollowFlock(); break;
    case VK_OEM_PERIOD: RequestSingleStep(); break;
    case VK_F12: RequestScreenshot(); break;
    case 'H': g_bShowKeyHelp = !g_bShowKeyHelp; break;
    case 'U': g_HUD.SetVisible(!g_HUD.GetVisible()); break;
    default: break;
    }
}
