#include "render/RenderText.h"

#include "platform/dxut/dxut_text_helper.h"
#include "render/KeyHelp.h"
#include "render/TextExtent.h"
#include "render/TextWrap.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

constexpr int kLineHeight = 15;
constexpr int kLeftX = 2;
// Text beside the panel keeps this far left of it.
constexpr int kPanelGap = 8;

// The backing reaches this far past the block's text on every side.
constexpr int kBackingPadding = 3;

// The longest panel note shown; a longer one is cut. On the stack, so that a
// frame's text costs no allocation.
constexpr int kMaxNoteChars = 2048;

constexpr const WCHAR* kHelpLines =
    L"Hide help: F1.  PAUSE pauses.\nArrow Keys Move Camera\nRMB Rotates Camera.\nQuit: ESC\n";
constexpr const WCHAR* kKeyHelpHint = L"H: every key and mouse action";
// The first help page's lines start here where the panel leaves room.
constexpr int kHelpLinesX = 250;

// The x that text right of kLeftX must end before: the panel's left edge, or
// the window's right edge, with a gap.
int TextRight(const ScreenText& text)
{
    return std::min(text.nPanelLeft, text.nBackBufferWidth) - kPanelGap;
}

int TextWidth(ID3DXFont* pFont, LPCWSTR szText)
{
    RECT extent = {0, 0, 0, 0};
    pFont->DrawTextW(nullptr, szText, -1, &extent, DT_CALCRECT, 0);
    return extent.right - extent.left;
}

// Room for the message of a picture saved, whose file name has the time
// stamp's length, so that every such message starts in the same place.
constexpr int kScreenshotMessageWidth = 420;
constexpr int kScreenshotMessageMargin = 5;

// A longer line, a failure with its reason, moves left until it fits.
int ScreenshotMessageLeft(ID3DXFont* pFont, const ScreenText& text)
{
    const int nX =
        text.nBackBufferWidth -
        std::max<int>(kScreenshotMessageWidth, TextWidth(pFont, text.szScreenshotMessage) + kScreenshotMessageMargin);
    return nX > kLeftX ? nX : kLeftX;
}

// A block of the screen's text: drawn through the font and helper given, which
// may be a measuring pair (TextExtent.h), so that one piece of code lays out
// both the text and its backing.
using DrawBlock = void (*)(ID3DXFont* pFont, CDXUTTextHelper& txtHelper, const ScreenText& text);

void DrawScreenshotMessage(ID3DXFont* pFont, CDXUTTextHelper& txtHelper, const ScreenText& text)
{
    if (!*text.szScreenshotMessage)
        return;
    txtHelper.SetInsertionPos(ScreenshotMessageLeft(pFont, text),
                              text.nBackBufferHeight - kLineHeight - kScreenshotMessageMargin);
    txtHelper.SetForegroundColor(D3DXCOLOR(1.0f, 1.0f, 1.0f, 1.0f));
    txtHelper.DrawTextLine(text.szScreenshotMessage);
}

// Below the statistics, one line clear of where "Press F1 for help" goes, so
// that F1 moves neither.
void DrawCameraLines(CDXUTTextHelper& txtHelper, const ScreenText& text)
{
    txtHelper.SetInsertionPos(kLeftX, 20 + kLineHeight * 5);
    txtHelper.SetForegroundColor(D3DXCOLOR(1.0f, 1.0f, 1.0f, 1.0f));
    txtHelper.DrawFormattedTextLine(text.bFollowFlock ? L"Camera: follows the flock (F), fly speed %d"
                                                      : L"Camera: free (F follows the flock), fly speed %d",
                                    static_cast<int>(std::lround(text.fFlySpeed)));
    if (text.bPaused)
    {
        txtHelper.SetForegroundColor(D3DXCOLOR(1.0f, 1.0f, 0.0f, 1.0f));
        txtHelper.DrawTextLine(L"Paused (PAUSE runs on, period steps one frame)");
    }
}

// A note in green when done, yellow for a warning, red when it failed.
D3DXCOLOR NoteColour(NoteKind kind)
{
    switch (kind)
    {
    case NoteKind::Warning: return D3DXCOLOR(1.0f, 1.0f, 0.0f, 1.0f);
    case NoteKind::Failed: return D3DXCOLOR(1.0f, 0.0f, 0.0f, 1.0f);
    case NoteKind::Done: break;
    }
    return D3DXCOLOR(0.5f, 1.0f, 0.5f, 1.0f);
}

// On the next line of the top-left text, under the camera's lines, whether the
// statistics show or not: it answers a button just pressed. A long note breaks
// into lines that end left of the panel.
void DrawPanelNote(ID3DXFont* pFont, CDXUTTextHelper& txtHelper, const ScreenText& text)
{
    if (!*text.szPanelNote)
        return;
    WCHAR szNote[kMaxNoteChars];
    WrapText(pFont, text.szPanelNote, TextRight(text) - kLeftX, szNote, std::size(szNote));
    txtHelper.SetForegroundColor(NoteColour(text.panelNoteKind));
    txtHelper.DrawTextLine(szNote);
}

// The statistics, the camera's lines and the panel's note, top left.
void DrawCornerText(ID3DXFont* pFont, CDXUTTextHelper& txtHelper, const ScreenText& text)
{
    txtHelper.SetInsertionPos(kLeftX, 20);
    txtHelper.SetForegroundColor(D3DXCOLOR(1.0f, 1.0f, 0.0f, 1.0f));
    if (!text.bShowStats)
    {
        txtHelper.DrawTextLine(L"F4 To enable stats.\n");
        DrawPanelNote(pFont, txtHelper, text);
        return;
    }
    txtHelper.DrawTextLine(text.szFrameStats);
    txtHelper.DrawTextLine(text.szDeviceStats);
    txtHelper.SetForegroundColor(D3DXCOLOR(1.0f, 0.0f, 0.0f, 1.0f));
    txtHelper.DrawFormattedTextLine(L"# of Agents: %d", text.nNumAgents);
    txtHelper.SetForegroundColor(D3DXCOLOR(1.0f, 1.0f, 1.0f, 1.0f));
    txtHelper.DrawFormattedTextLine(L"Polys: %lld Draw Calls: %d", text.nPolys, text.nDrawCalls);
    if (!text.bShowHelp)
        txtHelper.DrawTextLine(L"Press F1 for help");
    DrawCameraLines(txtHelper, text);
    DrawPanelNote(pFont, txtHelper, text);
}

// At kHelpLinesX, or further left as far as a small window's panel needs.
int HelpLinesLeft(ID3DXFont* pFont, const ScreenText& text)
{
    const int nWidth = std::max(TextWidth(pFont, kHelpLines), TextWidth(pFont, kKeyHelpHint));
    return std::max(kLeftX, std::min(kHelpLinesX, TextRight(text) - nWidth));
}

// Either help page, bottom left, while the statistics show.
void DrawHelp(ID3DXFont* pFont, CDXUTTextHelper& txtHelper, const ScreenText& text)
{
    if (!text.bShowStats)
        return;
    if (text.bShowKeyHelp)
    {
        DrawKeyHelp(txtHelper, text.nBackBufferHeight);
        return;
    }
    if (!text.bShowHelp)
        return;
    txtHelper.SetInsertionPos(kLeftX, text.nBackBufferHeight - kLineHeight * 6);
    txtHelper.SetForegroundColor(D3DXCOLOR(1.0f, 0.75f, 0.0f, 1.0f));
    txtHelper.DrawTextLine(L"Controls:");
    const int nLinesX = HelpLinesLeft(pFont, text);
    txtHelper.SetInsertionPos(nLinesX, text.nBackBufferHeight - kLineHeight * 5);
    txtHelper.DrawTextLine(kHelpLines);
    txtHelper.SetInsertionPos(nLinesX, text.nBackBufferHeight - kLineHeight);
    txtHelper.DrawTextLine(kKeyHelpHint);
}

constexpr DrawBlock kBlocks[] = {DrawScreenshotMessage, DrawCornerText, DrawHelp};

// One rectangle behind each block, drawn before the text: the text's batch
// sorts by texture, so the backings go in a batch of their own.
void DrawBackings(ID3DXFont* pFont, ID3DXSprite* pSprite, const ScreenText& text)
{
    if (FAILED(pSprite->Begin(D3DXSPRITE_ALPHABLEND)))
        return;
    for (DrawBlock drawBlock : kBlocks)
    {
        TextExtentFont extentFont(pFont);
        CDXUTTextHelper measure(&extentFont, nullptr, kLineHeight);
        drawBlock(&extentFont, measure, text);
        if (!extentFont.HasExtent())
            continue;
        const RECT& extent = extentFont.Extent();
        const RECT size = {0, 0, extent.right - extent.left + 2 * kBackingPadding,
                           extent.bottom - extent.top + 2 * kBackingPadding};
        const D3DXVECTOR3 position(static_cast<float>(extent.left - kBackingPadding),
                                   static_cast<float>(extent.top - kBackingPadding), 0.0f);
        pSprite->Draw(nullptr, &size, nullptr, &position, kTextBackingColor);
    }
    pSprite->End();
}

}  // namespace

void RenderText(ID3DXFont* pFont, ID3DXSprite* pSprite, const ScreenText& text)
{
    if (text.bTextBacking && pSprite)
        DrawBackings(pFont, pSprite, text);
    CDXUTTextHelper txtHelper(pFont, pSprite, kLineHeight);
    txtHelper.Begin();
    for (DrawBlock drawBlock : kBlocks)
        drawBlock(pFont, txtHelper, text);
    txtHelper.End();
}
