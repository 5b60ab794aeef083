#include "render/RenderText.h"

#include "app/FrameUpdate.h"
#include "flock/FlockBuild.h"
#include "platform/dxut/dxut_text_helper.h"
#include "render/DeviceCallbacks.h"
#include "render/FrameRender.h"

void RenderText()
{
    CDXUTTextHelper txtHelper(g_pFont, g_pTextSprite, 15);
    txtHelper.Begin();
    txtHelper.SetInsertionPos(2, 20);
    txtHelper.SetForegroundColor(D3DXCOLOR(1.0f, 1.0f, 0.0f, 1.0f));
    if (!g_bShowStats)
    {
        txtHelper.DrawTextLine(L"F4 To enable stats.\n");
        txtHelper.End();
        return;
    }

    txtHelper.DrawTextLine(DXUTGetFrameStats(true));
    txtHelper.DrawTextLine(DXUTGetDeviceStats());
    txtHelper.SetForegroundColor(D3DXCOLOR(1.0f, 0.0f, 0.0f, 1.0f));
    txtHelper.DrawFormattedTextLine(L"# of Agents: %d", g_nNumAgents);
    txtHelper.SetForegroundColor(D3DXCOLOR(1.0f, 1.0f, 1.0f, 1.0f));
    // Faces times agents in 64 bits: ten million agents of a large mesh pass 2^31.
    const long long nPolys = static_cast<long long>(g_dwNumMeshFaces) * g_nNumAgents;
    txtHelper.DrawFormattedTextLine(L"Polys: %lld Draw Calls: %d", nPolys, g_nDrawCalls);

    if (g_bShowHelp)
    {
        const int nHeight = static_cast<int>(DXUTGetBackBufferSurfaceDesc()->Height);
        txtHelper.SetInsertionPos(2, nHeight - 15 * 6);
        txtHelper.SetForegroundColor(D3DXCOLOR(1.0f, 0.75f, 0.0f, 1.0f));
        txtHelper.DrawTextLine(L"Controls:");
        txtHelper.SetInsertionPos(250, nHeight - 15 * 5);
        txtHelper.DrawTextLine(L"Hide help: F1.  PAUSE pauses.\nArrow Keys Move Camera\nRMB Rotates Camera.\nQuit: ESC\n");
    }
    else
    {
        txtHelper.SetForegroundColor(D3DXCOLOR(1.0f, 1.0f, 1.0f, 1.0f));
        txtHelper.DrawTextLine(L"Press F1 for help");
    }
    txtHelper.End();
}
