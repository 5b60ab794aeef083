// How a dialog looks: flat, high-contrast controls on a translucent dark
// panel, all drawn as solid rectangles and text through the manager's sprite.
// The sprite keeps the order of its Draw calls, so each control's shapes and
// text are drawn together, later controls over earlier ones.
#include "platform/dxut/dxut_gui_dialog.h"

#include "platform/d3dx9/d3dx9_font.h"
#include "platform/d3dx9/d3dx9_sprite.h"
#include "platform/dxut/dxut_gui_resource_manager.h"

#include <algorithm>
#include <cassert>

namespace {
constexpr D3DCOLOR PANEL_COLOR = D3DCOLOR_ARGB(150, 14, 18, 30);
constexpr D3DCOLOR TEXT_COLOR = D3DCOLOR_ARGB(255, 240, 242, 248);
constexpr D3DCOLOR BORDER_COLOR = D3DCOLOR_ARGB(255, 140, 155, 185);
constexpr D3DCOLOR BORDER_HOT_COLOR = D3DCOLOR_ARGB(255, 215, 228, 255);
constexpr D3DCOLOR BUTTON_COLOR = D3DCOLOR_ARGB(230, 48, 60, 90);
constexpr D3DCOLOR BUTTON_HOT_COLOR = D3DCOLOR_ARGB(230, 70, 90, 132);
constexpr D3DCOLOR BUTTON_PRESSED_COLOR = D3DCOLOR_ARGB(230, 30, 38, 60);
constexpr D3DCOLOR BOX_COLOR = D3DCOLOR_ARGB(230, 26, 30, 44);
constexpr D3DCOLOR ACCENT_COLOR = D3DCOLOR_ARGB(255, 100, 185, 255);
constexpr D3DCOLOR TRACK_COLOR = D3DCOLOR_ARGB(255, 78, 88, 112);
constexpr D3DCOLOR THUMB_COLOR = D3DCOLOR_ARGB(255, 195, 205, 225);
constexpr D3DCOLOR THUMB_HOT_COLOR = D3DCOLOR_ARGB(255, 255, 255, 255);

// Room between the panel's edge and the outermost control.
constexpr int PANEL_PADDING = 6;
// Space between a check box's box and its caption.
constexpr int CHECK_BOX_TEXT_GAP = 6;
// How far the tick square sits inside the box.
constexpr int CHECK_BOX_TICK_INSET = 4;

// Draws in client pixels, from rectangles given relative to an origin.
class GuiPainter
{
public:
    GuiPainter(ID3DXSprite* pSprite, ID3DXFont* pFont, int nOriginX, int nOriginY)
        : m_pSprite(pSprite), m_pFont(pFont), m_nOriginX(nOriginX), m_nOriginY(nOriginY)
    {
    }

    void Fill(const DXUTGuiRect& rect, D3DCOLOR color) const
    {
        if (rect.nWidth <= 0 || rect.nHeight <= 0)
            return;
        const RECT size = {0, 0, rect.nWidth, rect.nHeight};
        const D3DXVECTOR3 position(float(m_nOriginX + rect.nLeft), float(m_nOriginY + rect.nTop), 0.0f);
        m_pSprite->Draw(nullptr, &size, nullptr, &position, color);
    }

    // A one-pixel border with its corner pixels left out, which reads as a
    // slightly rounded frame, around a filled inside.
    void FramedBox(const DXUTGuiRect& rect, D3DCOLOR border, D3DCOLOR fill) const
    {
        Fill(Inset(rect, 1, 0), border);
        Fill(Inset(rect, 0, 1), border);
        Fill(Inset(rect, 1, 1), fill);
    }

    void Text(const DXUTGuiRect& rect, LPCWSTR pText, DWORD dwAlign) const
    {
        RECT area = {m_nOriginX + rect.nLeft, m_nOriginY + rect.nTop, m_nOriginX + rect.Right(),
                     m_nOriginY + rect.Bottom()};
        m_pFont->DrawTextW(m_pSprite, pText, -1, &area, dwAlign | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP, TEXT_COLOR);
    }

    static DXUTGuiRect Inset(const DXUTGuiRect& rect, int nDX, int nDY)
    {
        return {rect.nLeft + nDX, rect.nTop + nDY, rect.nWidth - 2 * nDX, rect.nHeight - 2 * nDY};
    }

private:
    ID3DXSprite* m_pSprite;
    ID3DXFont* m_pFont;
    int m_nOriginX;
    int m_nOriginY;
};

void DrawButton(const GuiPainter& painter, const CDXUTButton& button, bool bHot)
{
    const bool bPressed = button.IsPressed();
    const D3DCOLOR fill = bPressed ? BUTTON_PRESSED_COLOR : bHot ? BUTTON_HOT_COLOR : BUTTON_COLOR;
    painter.FramedBox(button.GetRect(), bHot ? BORDER_HOT_COLOR : BORDER_COLOR, fill);
    // A pressed button's caption sinks by a pixel.
    const int nSink = bPressed ? 1 : 0;
    DXUTGuiRect caption = button.GetRect();
    caption.nLeft += nSink;
    caption.nTop += nSink;
    painter.Text(caption, button.GetText(), DT_CENTER);
}

void DrawCheckBox(const GuiPainter& painter, const CDXUTCheckBox& checkBox, bool bHot)
{
    const DXUTGuiRect& rect = checkBox.GetRect();
    const int nBoxSize = std::min(rect.nWidth, rect.nHeight);
    const DXUTGuiRect box = {rect.nLeft, rect.nTop + (rect.nHeight - nBoxSize) / 2, nBoxSize, nBoxSize};
    painter.FramedBox(box, bHot ? BORDER_HOT_COLOR : BORDER_COLOR, checkBox.IsPressed() ? BUTTON_COLOR : BOX_COLOR);
    if (checkBox.GetChecked())
        painter.Fill(GuiPainter::Inset(box, CHECK_BOX_TICK_INSET, CHECK_BOX_TICK_INSET), ACCENT_COLOR);
    const int nTextLeft = nBoxSize + CHECK_BOX_TEXT_GAP;
    const DXUTGuiRect caption = {rect.nLeft + nTextLeft, rect.nTop, rect.nWidth - nTextLeft, rect.nHeight};
    painter.Text(caption, checkBox.GetText(), DT_LEFT);
}

// The track left of the thumb is drawn in the accent colour, so the value
// reads at a glance.
void DrawSlider(const GuiPainter& painter, const CDXUTSlider& slider, bool bHot)
{
    const DXUTGuiRect track = slider.GetTrackRect();
    const DXUTGuiRect thumb = slider.GetThumbRect();
    const int nFilled = thumb.nLeft + thumb.nWidth / 2 - track.nLeft;
    painter.Fill(track, TRACK_COLOR);
    painter.Fill({track.nLeft, track.nTop, nFilled, track.nHeight}, ACCENT_COLOR);
    painter.FramedBox(thumb, bHot ? BORDER_HOT_COLOR : BORDER_COLOR, bHot ? THUMB_HOT_COLOR : THUMB_COLOR);
}

void DrawControl(const GuiPainter& painter, const CDXUTControl& control, bool bHot)
{
    switch (control.GetType())
    {
    case DXUT_CONTROL_BUTTON: DrawButton(painter, static_cast<const CDXUTButton&>(control), bHot); break;
    case DXUT_CONTROL_CHECKBOX: DrawCheckBox(painter, static_cast<const CDXUTCheckBox&>(control), bHot); break;
    case DXUT_CONTROL_SLIDER: DrawSlider(painter, static_cast<const CDXUTSlider&>(control), bHot); break;
    case DXUT_CONTROL_STATIC:
    {
        const CDXUTStatic& label = static_cast<const CDXUTStatic&>(control);
        painter.Text(label.GetRect(), label.GetText(), DT_LEFT);
        break;
    }
    default: assert(false && "A control kind without a look: add it to DrawControl."); break;
    }
}
}  // namespace

HRESULT CDXUTDialog::OnRender(float)
{
    if (!m_bVisible)
        return S_OK;
    ID3DXSprite* pSprite = m_pManager ? m_pManager->GetSprite() : nullptr;
    ID3DXFont* pFont = m_pManager ? m_pManager->GetFont() : nullptr;
    assert(pSprite && pFont &&
           "OnRender needs the manager's font and sprite: call Init, and render only between the manager's "
           "OnResetDevice and OnLostDevice.");
    if (!pSprite || !pFont)
        return E_FAIL;

    HRESULT hr = pSprite->Begin(D3DXSPRITE_ALPHABLEND);
    if (FAILED(hr))
        return hr;
    const GuiPainter painter(pSprite, pFont, m_nX, m_nY);
    painter.Fill(PanelRect(), PANEL_COLOR);
    for (const std::unique_ptr<CDXUTControl>& pControl : m_Controls)
        if (pControl->GetVisible())
        {
            const bool bHot = pControl.get() == m_pMouseOver || pControl.get() == m_pMouseHolder;
            DrawControl(painter, *pControl, bHot);
        }
    return pSprite->End();
}

// The panel lies behind the dialog's own rectangle and every visible control,
// including those placed outside it. Relative to the dialog.
DXUTGuiRect CDXUTDialog::PanelRect() const
{
    int nLeft = 0;
    int nTop = 0;
    int nRight = m_nWidth;
    int nBottom = m_nHeight;
    for (const std::unique_ptr<CDXUTControl>& pControl : m_Controls)
        if (pControl->GetVisible())
        {
            const DXUTGuiRect& rect = pControl->GetRect();
            nLeft = std::min(nLeft, rect.nLeft);
            nTop = std::min(nTop, rect.nTop);
            nRight = std::max(nRight, rect.Right());
            nBottom = std::max(nBottom, rect.Bottom());
        }
    return GuiPainter::Inset({nLeft, nTop, nRight - nLeft, nBottom - nTop}, -PANEL_PADDING, -PANEL_PADDING);
}

DXUTGuiRect CDXUTDialog::GetPanelRect() const
{
    DXUTGuiRect rect = PanelRect();
    rect.nLeft += m_nX;
    rect.nTop += m_nY;
    return rect;
}
