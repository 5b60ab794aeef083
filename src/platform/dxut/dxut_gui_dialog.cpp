/*
 * Routes window messages to a dialog's controls and passes their events to one callback. The
 * dialog owns the controls in m_Controls, whose order decides lookups and hot keys, where the
 * first match wins, and hits, where the last one wins. Mouse points are turned from client into
 * dialog coordinates before a control sees them. Two non-owning pointers carry state between
 * messages: m_pMouseOver, refreshed by each message HandleMouse gets, and m_pMouseHolder, which
 * lasts from a left press to its release and comes first for the wheel and for keys that are no
 * hot key.
 */
#include "platform/dxut/dxut_gui_dialog.h"

#include "platform/win32/window_messages.h"

#include <climits>

void CDXUTDialog::Init(CDXUTDialogResourceManager* pManager)
{
    m_pManager = pManager;
}

void CDXUTDialog::SetCallback(PCALLBACKDXUTGUIEVENT pCallback, void* pUserContext)
{
    m_pCallback = pCallback;
    m_pCallbackUserContext = pUserContext;
}

void CDXUTDialog::SendEvent(UINT nEvent, CDXUTControl* pControl)
{
    if (m_pCallback)
        m_pCallback(nEvent, pControl->GetID(), pControl, m_pCallbackUserContext);
}

// ---- Adding controls

template <class Control>
HRESULT CDXUTDialog::AddControl(std::unique_ptr<Control> pControl, UINT nHotkey, Control** ppCreated)
{
    pControl->SetHotkey(nHotkey);
    // The pointer is handed out before the move below empties pControl. It stays valid as
    // m_Controls grows, because the vector moves the owning pointers and not the controls.
    if (ppCreated)
        *ppCreated = pControl.get();
    m_Controls.push_back(std::move(pControl));
    return S_OK;
}

HRESULT CDXUTDialog::AddButton(int nID, LPCWSTR pText, int x, int y, int nWidth, int nHeight, UINT nHotkey, bool,
                               CDXUTButton** ppCreated)
{
    return AddControl(std::make_unique<CDXUTButton>(this, nID, pText, x, y, nWidth, nHeight), nHotkey, ppCreated);
}

HRESULT CDXUTDialog::AddCheckBox(int nID, LPCWSTR pText, int x, int y, int nWidth, int nHeight, bool bChecked,
                                 UINT nHotkey, bool, CDXUTCheckBox** ppCreated)
{
    return AddControl(std::make_unique<CDXUTCheckBox>(this, nID, pText, x, y, nWidth, nHeight, bChecked), nHotkey,
                      ppCreated);
}

HRESULT CDXUTDialog::AddSlider(int nID, int x, int y, int nWidth, int nHeight, int nMin, int nMax, int nValue, bool,
                               CDXUTSlider** ppCreated)
{
    return AddControl(std::make_unique<CDXUTSlider>(this, nID, x, y, nWidth, nHeight, nMin, nMax, nValue), 0,
                      ppCreated);
}

HRESULT CDXUTDialog::AddStatic(int nID, LPCWSTR pText, int x, int y, int nWidth, int nHeight, bool,
                               CDXUTStatic** ppCreated)
{
    return AddControl(std::make_unique<CDXUTStatic>(this, nID, pText, x, y, nWidth, nHeight), 0, ppCreated);
}

// ---- Looking controls up

CDXUTControl* CDXUTDialog::GetControl(int nID, UINT nControlType) const
{
    for (const std::unique_ptr<CDXUTControl>& pControl : m_Controls)
        if (pControl->GetID() == nID && pControl->GetType() == nControlType)
            return pControl.get();
    return nullptr;
}

// GetType tells the control's class, so the downcast is safe.
template <class Control>
Control* CDXUTDialog::GetTypedControl(int nID, UINT nControlType) const
{
    return static_cast<Control*>(GetControl(nID, nControlType));
}

CDXUTButton* CDXUTDialog::GetButton(int nID) const
{
    // Kinds must match exactly, so a check box's ID gives null here although CDXUTCheckBox derives
    // from CDXUTButton.
    return GetTypedControl<CDXUTButton>(nID, DXUT_CONTROL_BUTTON);
}

CDXUTSlider* CDXUTDialog::GetSlider(int nID) const
{
    return GetTypedControl<CDXUTSlider>(nID, DXUT_CONTROL_SLIDER);
}

CDXUTStatic* CDXUTDialog::GetStatic(int nID) const
{
    return GetTypedControl<CDXUTStatic>(nID, DXUT_CONTROL_STATIC);
}

// ---- Placement

void CDXUTDialog::SetLocation(int x, int y)
{
    m_nX = x;
    m_nY = y;
}

void CDXUTDialog::SetSize(int nWidth, int nHeight)
{
    m_nWidth = nWidth;
    m_nHeight = nHeight;
}

void CDXUTDialog::SetVisible(bool bVisible)
{
    m_bVisible = bVisible;
    if (bVisible)
        return;
    // A press held on a control ends as a release far outside it: no click.
    if (CDXUTControl* pHolder = m_pMouseHolder)
    {
        m_pMouseHolder = nullptr;
        pHolder->OnMouseRelease(INT_MIN / 2, INT_MIN / 2);
    }
    // Mouse messages are ignored while the dialog is hidden, so an old highlight would otherwise
    // still be there when it is shown again.
    m_pMouseOver = nullptr;
}

// ---- Input

bool CDXUTDialog::MsgProc(HWND, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    // A control hidden while it held the mouse lets go of it.
    if (m_pMouseHolder && !m_pMouseHolder->GetVisible())
        m_pMouseHolder = nullptr;

    // Keys come before the visibility check because hot keys work in a hidden dialog. A hot key
    // also beats the control under the mouse: if a button owns VK_LEFT, a hovered slider does not
    // get that key.
    if (uMsg == WM_KEYDOWN)
        return HandleHotkey(static_cast<UINT>(wParam)) || HandleKeyOverControl(static_cast<UINT>(wParam));
    if (!m_bVisible)
        return false;
    switch (uMsg)
    {
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
    // The macros keep the sign, so a drag past the window's left edge gives an x of -5 and not
    // 65531.
    case WM_MBUTTONUP: return HandleMouse(uMsg, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    case WM_MOUSEWHEEL: return HandleMouseWheel(GET_WHEEL_DELTA_WPARAM(wParam));
    default: return false;
    }
}

// The first control added with the key wins. Visibility does not matter: an
// invisible button can stand for a keyboard command.
bool CDXUTDialog::HandleHotkey(UINT nVirtualKey)
{
    if (nVirtualKey == 0)
        return false;
    for (const std::unique_ptr<CDXUTControl>& pControl : m_Controls)
        if (pControl->GetHotkey() == nVirtualKey)
        {
            pControl->OnHotkey();
            // Returning at once also keeps the loop from stepping on through m_Controls after a
            // callback has added controls, which can reallocate the vector.
            return true;
        }
    return false;
}

// Every mouse message but the wheel's; only the left button works controls.
bool CDXUTDialog::HandleMouse(UINT uMsg, int nClientX, int nClientY)
{
    m_nMouseX = nClientX;
    m_nMouseY = nClientY;
    m_pMouseOver = MouseControlAt(nClientX, nClientY);
    const int x = nClientX - m_nX;
    const int y = nClientY - m_nY;

    if (m_pMouseHolder)
    {
        CDXUTControl* pHolder = m_pMouseHolder;
        if (uMsg == WM_MOUSEMOVE)
        {
            pHolder->OnMouseDrag(x, y);
            return true;
        }
        if (uMsg == WM_LBUTTONUP)
        {
            // Cleared first, so that a callback which hides the dialog during the release finds no
            // holder in SetVisible and the control is not released twice.
            m_pMouseHolder = nullptr;
            pHolder->OnMouseRelease(x, y);
            return true;
        }
        return false;
    }

    // Windows sends a double-click message in place of the second press of a quick pair; without
    // it that press would be lost.
    if ((uMsg == WM_LBUTTONDOWN || uMsg == WM_LBUTTONDBLCLK) && m_pMouseOver)
    {
        m_pMouseHolder = m_pMouseOver;
        m_pMouseHolder->OnMouseDown(x, y);
        return true;
    }
    return false;
}

bool CDXUTDialog::HandleMouseWheel(int nWheelDelta)
{
    CDXUTControl* pControl = m_pMouseHolder ? m_pMouseHolder : m_pMouseOver;
    return pControl && pControl->OnMouseWheel(nWheelDelta / WHEEL_DELTA);
}

bool CDXUTDialog::HandleKeyOverControl(UINT nVirtualKey)
{
    if (!m_bVisible)
        return false;
    CDXUTControl* pControl = m_pMouseHolder ? m_pMouseHolder : m_pMouseOver;
    // m_pMouseOver dates from the last mouse message, so its control may have been hidden since.
    return pControl && pControl->GetVisible() && pControl->OnKeyDown(nVirtualKey);
}

// Later controls lie on top of earlier ones, so the search runs backwards.
CDXUTControl* CDXUTDialog::MouseControlAt(int nClientX, int nClientY) const
{
    for (auto it = m_Controls.rbegin(); it != m_Controls.rend(); ++it)
    {
        CDXUTControl* pControl = it->get();
        // Labels are skipped here, so a static laid over a button does not block its clicks.
        if (pControl->GetVisible() && pControl->TakesMouseInput() &&
            pControl->GetRect().Contains(nClientX - m_nX, nClientY - m_nY))
            return pControl;
    }
    return nullptr;
}
