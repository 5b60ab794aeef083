/*
 * Draws each frame in two passes: first the world with its debug overlay, sky and agents, then the
 * panel, the text and the plot on top. The second scene comes after the first has ended, and each
 * is skipped if its BeginScene fails. The four global counts tie the passes together:
 * OnFrameRender zeroes them, DrawWorld fills them from what it drew, and DrawText reads them for
 * the statistics. The text must therefore follow the world, or it would show counts of zero.
 */
#include "app/FrameRender.h"

#include "app/AgentRenderer.h"
#include "app/CameraControl.h"
#include "app/DeviceCallbacks.h"
#include "app/FlockRun.h"
#include "app/FrameTime.h"
#include "app/FrameUpdate.h"
#include "app/Panel.h"
#include "app/PanelNote.h"
#include "app/Screenshot.h"
#include "app/Startup.h"
#include "flock/FlockBuild.h"
#include "flock/FlockState.h"
#include "flock/SteeringParams.h"
#include "render/CameraSetup.h"
#include "render/DebugOverlay.h"
#include "render/MetricsPlot.h"
#include "render/RenderText.h"
#include "render/SceneView.h"
#include "render/SkyBox.h"

#include <algorithm>

int g_nDrawCalls = 0;
int g_nFarAgents = 0;
int g_nUnseenAgents = 0;
int g_nSmallAgents = 0;

namespace {

constexpr D3DCOLOR kBackgroundColor = 0x8C004040;
// The plot keeps this far left of the panel.
constexpr int kPlotPanelGap = 8;

void DrawWorld(IDirect3DDevice9* pDevice, const SceneView& view)
{
    // The local copy outlives the overlay's draw, so the pointer to it stays valid there. A null
    // pGoal stands for no goal while seeking is off.
    const D3DXVECTOR3 vGoal = g_vGoal;
    DebugScene debugScene;
    debugScene.pGoal = g_bSeekToGoal ? &vGoal : nullptr;
    debugScene.pFlock = g_pFlock;
    DrawDebugOverlay(pDevice, &view.mViewProj, view.vLight, debugScene);

    g_SkyBox->Render(pDevice, &view.mView);
    ++g_nDrawCalls;
    if (g_bDrawAgents)
    {
        const AgentDrawCount count = DrawAgentsOfFrame(pDevice);
        g_nDrawCalls += count.nDrawCalls;
        g_nFarAgents = count.nFarAgents;
        g_nUnseenAgents = count.nUnseenAgents;
        g_nSmallAgents = count.nSmallAgents;
    }
}

void DrawText(double fTime)
{
    ScreenText text;
    text.bShowStats = g_bShowStats;
    text.bShowHelp = g_bShowHelp;
    text.szFrameStats = DXUTGetFrameStats(true);
    text.szDeviceStats = DXUTGetDeviceStats();
    text.nNumAgents = g_nNumAgents;
    // Faces times mesh agents in 64 bits: ten million agents of a large mesh pass 2^31.
    const int nFullMeshes = g_nNumAgents - g_nFarAgents - g_nUnseenAgents - g_nSmallAgents;
    // Only meshes count: agents drawn as points and those out of view add nothing. Of 1,000 agents
    // with 600 far, 100 unseen and 200 small, 100 are full meshes; at 100 and 20 faces that makes
    // 100 * 100 + 20 * 200 = 14,000. The casts come before the products, so the products are
    // 64-bit too.
    text.nPolys = static_cast<long long>(g_dwNumMeshFaces) * nFullMeshes +
                  static_cast<long long>(g_dwNumSmallMeshFaces) * g_nSmallAgents;
    text.nDrawCalls = g_nDrawCalls;
    text.nBackBufferHeight = static_cast<int>(DXUTGetBackBufferSurfaceDesc()->Height);
    text.fFlySpeed = FlySpeed();
    text.bFollowFlock = g_bFollowFlock;
    text.bPaused = DXUTIsTimePaused();
    text.nBackBufferWidth = static_cast<int>(DXUTGetBackBufferSurfaceDesc()->Width);
    text.szScreenshotMessage = ScreenshotMessage();
    text.bShowKeyHelp = g_bShowKeyHelp;
    const PanelNote note = PanelNoteAt(fTime);
    text.szPanelNote = note.szText;
    text.panelNoteKind = note.kind;
    // Needs nBackBufferWidth set above, which it returns while the panel is hidden.
    text.nPanelLeft = PanelLeftEdge(text.nBackBufferWidth);
    text.bTextBacking = TextBackingShown();
    RenderText(g_pFont, g_pTextSprite, text);
}

// Left of the panel, or of the window's edge while U hides the panel.
void DrawPlot(IDirect3DDevice9* pDevice)
{
    MetricsPlotPlace place;
    place.nBackBufferWidth = static_cast<int>(DXUTGetBackBufferSurfaceDesc()->Width);
    place.nBackBufferHeight = static_cast<int>(DXUTGetBackBufferSurfaceDesc()->Height);
    // A panel edge at 700 in a window 1024 wide gives 692, a hidden panel 1024 - 8 = 1016. The
    // minimum keeps the plot inside the window should the panel's edge lie beyond it.
    place.nRight = std::min(PanelLeftEdge(place.nBackBufferWidth), place.nBackBufferWidth) - kPlotPanelGap;
    DrawMetricsPlot(pDevice, g_pFont, g_pTextSprite, PlottedMeasures(), place);
}

}  // namespace

void CALLBACK OnFrameRender(IDirect3DDevice9* pd3dDevice, double fTime, float fElapsedTime, void*)
{
    // DrawWorld adds to the draw calls and leaves the agent counts alone while agents are switched
    // off, so without this the last frame's numbers would linger.
    g_nDrawCalls = 0;
    g_nFarAgents = 0;
    g_nUnseenAgents = 0;
    g_nSmallAgents = 0;
    // The background shows only where the sky leaves pixels unwritten.
    const DWORD dwClearColour = SkyBox::CoversView(*g_Camera.GetViewMatrix()) ? 0 : D3DCLEAR_TARGET;
    // Depth is cleared whether or not the colour is, to the far end of its range; depths left from
    // the last frame would hide parts of this one.
    pd3dDevice->Clear(0, nullptr, dwClearColour | D3DCLEAR_ZBUFFER, kBackgroundColor, 1.0f, 0);

    const SceneView view = MakeSceneView(*g_Camera.GetViewMatrix(), *g_Camera.GetProjMatrix());
    SetAgentSceneConstants(view);

    if (SUCCEEDED(pd3dDevice->BeginScene()))
    {
        DrawWorld(pd3dDevice, view);
        pd3dDevice->EndScene();
    }

    // The panel and the text are sprites, which neither test nor write depth:
    // the world's depth needs no clearing before them.
    if (SUCCEEDED(pd3dDevice->BeginScene()))
    {
        g_HUD.OnRender(fElapsedTime);
        DrawText(fTime);
        if (MetricsPlotShown())
            DrawPlot(pd3dDevice);
        // Last in the scene, once the panel, the text and the plot are drawn. If BeginScene fails,
        // the request is not taken up in this frame.
        TakeRequestedScreenshot(LastFrameTime().fRealSeconds);
        pd3dDevice->EndScene();
    }
}
