#include "platform/dxut/dxut_gui_controls.h"

#include "platform/dxut/dxut_gui_dialog.h"
#include "platform/win32/virtual_keys.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace {
// Thumb size of a slider; smaller sliders get a thumb as big as they are. The
// thumb is shorter than the panel's sliders so that it stays clear of the
// label text just above them.
constexpr int SLIDER_THUMB_WIDTH = 12;
constexpr int SLIDER_THUMB_HEIGHT = 14;
// Height of a slider's track line, centred in the control.
constexpr int SLIDER_TRACK_HEIGHT = 4;
// Fraction of its range that one wheel notch moves a slider (at least 1).
constexpr int SLIDER_WHEEL_STEPS_PER_RANGE = 100;
// Values that Page Up and Page Down move a slider by; the arrow keys move it by one.
constexpr int SLIDER_PAGE_STEPS = 10;
}  // namespace

// ---- CDXUTControl

CDXUTControl::CDXUTControl(CDXUTDialog* pDialog, UINT nType, int nID, int x, int y, int nWidth, int nHeight)
    : m_pDialog(pDialog), m_nType(nType), m_nID(nID), m_Rect{x, y, nWidth, nHeight}
{
}

void CDXUTControl::SendEvent(UINT nEvent)
{
    m_pDialog->SendEvent(nEvent, this);
}

// ---- CDXUTStatic

CDXUTStatic::CDXUTStatic(CDXUTDialog* pDialog, int nID, LPCWSTR pText, int x, int y, int nWidth, int nHeight)
    : CDXUTStatic(pDialog, DXUT_CONTROL_STATIC, nID, pText, x, y, nWidth, nHeight)
{
}

CDXUTStatic::CDXUTStatic(CDXUTDialog* pDialog, UINT nType, int nID, LPCWSTR pText, int x, int y, int nWidth,
                         int nHeight)
    : CDXUTControl(pDialog, nType, nID, x, y, nWidth, nHeight)
{
    SetText(pText);
}

void CDXUTStatic::SetText(LPCWSTR pText)
{
    int nLength = 0;
    if (pText)
        while (nLength < MAX_TEXT_LENGTH && pText[nLength] != L'\0')
        {
            m_strText[nLength] = pText[nLength];
            ++nLength;
        }
    m_strText[nLength] = L'\0';
}

// ---- CDXUTButton

CDXUTButton::CDXUTButton(CDXUTDialog* pDialog, int nID, LPCWSTR pText, int x, int y, int nWidth, int nHeight)
    : CDXUTButton(pDialog, DXUT_CONTROL_BUTTON, nID, pText, x, y, nWidth, nHeight)
{
}

CDXUTButton::CDXUTButton(CDXUTDialog* pDialog, UINT nType, int nID, LPCWSTR pText, int x, int y, int nWidth,
                         int nHeight)
    : CDXUTStatic(pDialog, nType, nID, pText, x, y, nWidth, nHeight)
{
}

void CDXUTButton::OnMouseDown(int, int)
{
    m_bPressed = true;
}

// Sliding off a held button lets it spring back; sliding on again pushes it.
void CDXUTButton::OnMouseDrag(int x, int y)
{
    m_bPressed = GetRect().Contains(x, y);
}

void CDXUTButton::OnMouseRelease(int x, int y)
{
    m_bPressed = false;
    if (GetRect().Contains(x, y))
        Activate();
}

void CDXUTButton::OnHotkey()
{
    Activate();
}

void CDXUTButton::Activate()
{
    SendEvent(EVENT_BUTTON_CLICKED);
}

// ---- CDXUTCheckBox

CDXUTCheckBox::CDXUTCheckBox(CDXUTDialog* pDialog, int nID, LPCWSTR pText, int x, int y, int nWidth, int nHeight,
                             bool bChecked)
    : CDXUTButton(pDialog, DXUT_CONTROL_CHECKBOX, nID, pText, x, y, nWidth, nHeight), m_bChecked(bChecked)
{
}

void CDXUTCheckBox::Activate()
{
    m_bChecked = !m_bChecked;
    SendEvent(EVENT_CHECKBOX_CHANGED);
}

// ---- CDXUTSlider

CDXUTSlider::CDXUTSlider(CDXUTDialog* pDialog, int nID, int x, int y, int nWidth, int nHeight, int nMin, int nMax,
                         int nValue)
    : CDXUTControl(pDialog, DXUT_CONTROL_SLIDER, nID, x, y, nWidth, nHeight), m_nMin(nMin),
      m_nMax(std::max(nMin, nMax)), m_nValue(std::clamp(nValue, m_nMin, m_nMax))
{
    assert(nMin <= nMax && "A slider's range must not be empty: pass the smaller bound first.");
}

void CDXUTSlider::SetValue(int nValue)
{
    m_nValue = std::clamp(nValue, m_nMin, m_nMax);
}

int CDXUTSlider::ThumbWidth() const
{
    return std::min(SLIDER_THUMB_WIDTH, GetRect().nWidth);
}

DXUTGuiRect CDXUTSlider::GetThumbRect() const
{
    const DXUTGuiRect& rect = GetRect();
    const int64_t nRange = int64_t(m_nMax) - m_nMin;
    const int nTravel = GetTrackRect().nWidth;
    const int nOffset = nRange == 0 ? 0 : int((int64_t(m_nValue) - m_nMin) * nTravel / nRange);
    const int nThumbHeight = std::min(SLIDER_THUMB_HEIGHT, rect.nHeight);
    return {rect.nLeft + nOffset, rect.nTop + (rect.nHeight - nThumbHeight) / 2, ThumbWidth(), nThumbHeight};
}

// The thumb's centre travels along the track, so the thumb never leaves the
// control.
DXUTGuiRect CDXUTSlider::GetTrackRect() const
{
    const DXUTGuiRect& rect = GetRect();
    const int nTrackHeight = std::min(SLIDER_TRACK_HEIGHT, rect.nHeight);
    return {rect.nLeft + ThumbWidth() / 2, rect.nTop + (rect.nHeight - nTrackHeight) / 2, rect.nWidth - ThumbWidth(),
            nTrackHeight};
}

// How far the value moves when the thumb moves by nPixels, to the nearest value.
int64_t CDXUTSlider::ValueSpanOfPixels(int nPixels) const
{
    const int nTravel = GetTrackRect().nWidth;
    if (nTravel <= 0)
        return 0;
    return std::llround(double(nPixels) * (double(m_nMax) - m_nMin) / nTravel);
}

void CDXUTSlider::SetValueByUser(int64_t nValue)
{
    const int nPrevious = m_nValue;
    SetValue(int(std::clamp<int64_t>(nValue, m_nMin, m_nMax)));
    if (m_nValue != nPrevious)
        SendEvent(EVENT_SLIDER_VALUE_CHANGED);
}

// A press beside the thumb moves the thumb's centre under the mouse; a press
// in the thumb's column leaves the value alone. Either way the thumb then
// follows the mouse.
void CDXUTSlider::OnMouseDown(int x, int)
{
    const DXUTGuiRect thumb = GetThumbRect();
    if (x < thumb.nLeft || x >= thumb.Right())
        SetValueByUser(m_nMin + ValueSpanOfPixels(x - GetTrackRect().nLeft));
    m_nGrabX = x;
    m_nGrabValue = m_nValue;
}

void CDXUTSlider::OnMouseDrag(int x, int)
{
    SetValueByUser(m_nGrabValue + ValueSpanOfPixels(x - m_nGrabX));
}

bool CDXUTSlider::OnMouseWheel(int nNotches)
{
    const int64_t nStep = std::max<int64_t>(1, (int64_t(m_nMax) - m_nMin) / SLIDER_WHEEL_STEPS_PER_RANGE);
    SetValueByUser(m_nValue + nStep * nNotches);
    return true;
}

bool CDXUTSlider::OnKeyDown(UINT nVirtualKey)
{
    switch (nVirtualKey)
    {
    case VK_LEFT: SetValueByUser(int64_t(m_nValue) - 1); return true;
    case VK_RIGHT: SetValueByUser(int64_t(m_nValue) + 1); return true;
    case VK_NEXT: SetValueByUser(int64_t(m_nValue) - SLIDER_PAGE_STEPS); return true;
    case VK_PRIOR: SetValueByUser(int64_t(m_nValue) + SLIDER_PAGE_STEPS); return true;
    default: return false;
    }
}
