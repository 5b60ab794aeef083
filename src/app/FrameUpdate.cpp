#include "app/FrameUpdate.h"

#include "app/AgentRenderer.h"
#include "app/CameraControl.h"
#include "app/FlockRun.h"
#include "app/FrameTime.h"
#include "app/Panel.h"
#include "app/PanelNote.h"
#include "app/Screenshot.h"
#include "flock/FlockState.h"
#include "flock/FlockStepper.h"
#include "foundation/WorkerPool.h"
#include "platform/dxut/dxut_stop_signals.h"

#include <cstdio>
#include <string>

bool g_bShowHelp = true;
bool g_bShowStats = true;
bool g_bShowKeyHelp = false;

namespace {

bool s_bMetricsPlotShown = false;
bool s_bTextBackingChosen = false;
bool s_bTextBacking = false;

// Agents per piece of the fill handed to a worker.
constexpr size_t kAgentsPerFillPiece = 4096;

// F1: whichever help page shows goes; with none showing, the first comes.
void ToggleHelp()
{
    g_bShowHelp = !g_bShowHelp && !g_bShowKeyHelp;
    g_bShowKeyHelp = false;
}

// H: the second page in place of the first, or back to the first.
void ToggleKeyHelp()
{
    g_bShowKeyHelp = !g_bShowKeyHelp;
    if (!g_bShowKeyHelp)
        g_bShowHelp = true;
}

// B: the backing that does not show now, kept through restarts of the flock.
void ToggleTextBacking()
{
    s_bTextBacking = !TextBackingShown();
    s_bTextBackingChosen = true;
}

}  // namespace

bool MetricsPlotShown()
{
    return s_bMetricsPlotShown;
}

bool TextBackingShown()
{
    return s_bTextBackingChosen ? s_bTextBacking : FarAgentsDrawingOfFrame() != FarAgentsDrawing::Meshes;
}

void CALLBACK OnFrameMove(IDirect3DDevice9* pd3dDevice, double, float fElapsedTime, void*)
{
    const FrameTime time = DecideFrameTime(fElapsedTime);
    MoveCamera(time.fRealSeconds, time.bStepFlock ? time.fFlockSeconds : 0.0f);

    if (g_bRebuildInstanceData)
    {
        // A new flock of another size needs its buffers and arrays made again,
        // and without them no agent shows.
        if (FAILED(FitAgentRendererToFlock(pd3dDevice)))
            ShowPanelNote("Not enough video memory for the vertex buffers of " + std::to_string(g_nNumAgents) +
                              " agents, so none is drawn",
                          NoteKind::Failed);
        g_bRebuildInstanceData = false;
    }

    // The stepper and its workers exist exactly while the flock does.
    if (!g_pFlockStepper)
        return;
    AgentFill fill = MakeAgentFill(*g_pFlock);
    // The step fills every agent's record as soon as the agent has moved, on the
    // worker that moved it and while its data is in that worker's caches; a
    // paused frame fills without a step.
    if (time.bStepFlock)
    {
        // A stop signal gives up the rest of the step: the program ends after
        // this frame, which the framework then neither draws nor presents.
        const StopRequest stop{[](void*) { return DXUTHasStopSignalArrived(); }, nullptr};
        if (!g_pFlockStepper->Step(CurrentStepParams(time.fFlockSeconds), AgentRangeVisitor{FillAgentRange, &fill},
                                   stop))
            return;
        const std::string metricsError = MeasureFlockAfterStep(time.fFlockSeconds, MetricsPlotShown());
        if (!metricsError.empty())
        {
            std::fprintf(stderr, "veloran: %s\n", metricsError.c_str());
            ShowPanelNote(metricsError, NoteKind::Failed);
        }
    }
    else
    {
        g_pWorkerPool->ForEachRange(g_pFlock->AgentCount(), kAgentsPerFillPiece,
                                    [&fill](size_t nBegin, size_t nEnd) { FillAgentRange(&fill, nBegin, nEnd); });
    }
    GatherAgentExtent(fill);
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
    case VK_F1: ToggleHelp(); break;
    case VK_F4: g_bShowStats = !g_bShowStats; break;
    case 'F': ToggleFollowFlock(); break;
    case VK_OEM_PERIOD: RequestSingleStep(); break;
    case VK_F12: RequestScreenshot(); break;
    case 'H': ToggleKeyHelp(); break;
    case 'U': g_HUD.SetVisible(!g_HUD.GetVisible()); break;
    case 'B': ToggleTextBacking(); break;
    case 'M': s_bMetricsPlotShown = !s_bMetricsPlotShown; break;
    default: break;
    }
}
