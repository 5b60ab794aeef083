#include "render/RenderText.h"

#include "platform/dxut/dxut_text_helper.h"
#include "render/KeyHelp.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kLineHeight = 15;

// Below the statistics, one line clear of where "Press F1 for help" goes, so
// that F1 moves neither.
void DrawCameraLines(CDXUTTextHelper* pTxtHelper, const ScreenText& text)
{
    pTxtHelper->SetInsertionPos(2, 20 + kLineHeight * 5);
    pTxtHelper->SetForegroundColor(D3DXCOLOR(1.0f, 1.0f, 1.0f, 1.0f));
    pTxtHelper->DrawFormattedTextLine(text.bFollowFlock ? L"Camera: follows the flock (F), fly speed %d"
                                                        : L"Camera: free (F follows the flock), fly speed %d",
                                      static_cast<int>(std::lround(text.fFlySpeed)));
    if (text.bPaused)
    {
        pTxtHelper->SetForegroundColor(D3DXCOLOR(1.0f, 1.0f, 0.0f, 1.0f));
        pTxtHelper->DrawTextLine(L"Paused (PAUSE runs on, period steps one frame)");
    }
}

// Room for the message of a picture saved, whose file name has the time
// stamp's length, so that every such message starts in the same place.
constexpr int kScreenshotMessageWidth = 420;
constexpr int kScreenshotMessageMargin = 5;

// A longer line, a failure with its reason, moves left until it fits.
int ScreenshotMessageLeft(ID3DXFont* pFont, const ScreenText& text)
{
    RECT extent = {0, 0, 0, 0};
    pFont->DrawTextW(nullptr, text.szScreenshotMessage, -1, &extent, DT_CALCRECT, 0);
    const int nX =
        text.nBackBufferWidth - std::max<int>(kScreenshotMessageWidth, extent.right + kScreenshotMessageMargin);
    return nX > 2 ? nX : 2;
}

void DrawScreenshotMessage(ID3DXFont* pFont, CDXUTTextHelper* pTxtHelper, const ScreenText& text)
{
    if (!*text.szScreenshotMessage)
        return;
    pTxtHelper->SetInsertionPos(ScreenshotMessageLeft(pFont, text),
                                text.nBackBufferHeight - kLineHeight - kScreenshotMessageMargin);
    pTxtHelper->SetForegroundColor(D3DXCOLOR(1.0f, 1.0f, 1.0f, 1.0f));
    pTxtHelper->DrawTextLine(text.szScreenshotMessage);
}

// On the next line of the top-left text, under the camera's lines, whether the
// statistics show or not: it answers a button just pressed.
void DrawPanelNote(CDXUTTextHelper& txtHelper, const ScreenText& text)
{
    if (!*text.szPanelNote)
        return;
    txtHelper.SetForegroundColor(text.bPanelNoteFailed ? D3DXCOLOR(1.0f, 0.0f, 0.0f, 1.0f)
                                                       : D3DXCOLOR(0.5f, 1.0f, 0.5f, 1.0f));
    txtHelper.DrawTextLine(text.szPanelNote);
}

}  // namespace

void RenderText(ID3DXFont* pFont, ID3DXSprite* pSprite, const ScreenText& text)
{
    CDXUTTextHelper txtHelper(pFont, pSprite, kLineHeight);
    txtHelper.Begin();
    DrawScreenshotMessage(pFont, &txtHelper, text);
    txtHelper.SetInsertionPos(2, 20);
    txtHelper.SetForegroundColor(D3DXCOLOR(1.0f, 1.0f, 0.0f, 1.0f));
    if (!text.bShowStats)
    {
        txtHelper.DrawTextLine(L"F4 To enable stats.\n");
        DrawPanelNote(txtHelper, text);
        txtHelper.End();
        return;
    }

    txtHelper.DrawTextLine(text.szFrameStats);
    txtHelper.DrawTextLine(text.szDeviceStats);
    txtHelper.SetForegroundColor(D3DXCOLOR(1.0f, 0.0f, 0.0f, 1.0f));
    txtHelper.DrawFormattedTextLine(L"# of Agents: %d", text.nNumAgents);
    txtHelper.SetForegroundColor(D3DXCOLOR(1.0f, 1.0f, 1.0f, 1.0f));
    txtHelper.DrawFormattedTextLine(L"Polys: %lld Draw Calls: %d", text.nPolys, text.nDrawCalls);
    if (!text.bShowHelp)
    {
        txtHelper.SetForegroundColor(D3DXCOLOR(1.0f, 1.0f, 1.0f, 1.0f));
        txtHelper.DrawTextLine(L"Press F1 for help");
    }
    if (text.bShowKeyHelp)
        DrawKeyHelp(txtHelper, text.nBackBufferHeight);
    else if (text.bShowHelp)
    {
        txtHelper.SetInsertionPos(2, text.nBackBufferHeight - kLineHeight * 6);
        txtHelper.SetForegroundColor(D3DXCOLOR(1.0f, 0.75f, 0.0f, 1.0f));
        txtHelper.DrawTextLine(L"Controls:");
        txtHelper.SetInsertionPos(250, text.nBackBufferHeight - kLineHeight * 5);
        txtHelper.DrawTextLine(
            L"Hide help: F1.  PAUSE pauses.\nArrow Keys Move Camera\nRMB Rotates Camera.\nQuit: ESC\n");
        txtHelper.SetInsertionPos(250, text.nBackBufferHeight - kLineHeight);
        txtHelper.DrawTextLine(L"H: every key and mouse action");
    }
    DrawCameraLines(&txtHelper, text);
    DrawPanelNote(txtHelper, text);
    txtHelper.End();
}
