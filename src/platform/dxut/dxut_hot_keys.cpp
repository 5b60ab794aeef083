/*
 * Turns key-down messages into pause, close, device and full-screen calls, with flags in the
 * shared DXUTState switching Alt+Enter separately from the rest.
 */
#include "platform/dxut/dxut_hot_keys.h"

#include "platform/dxut/dxut_device.h"
#include "platform/dxut/dxut_messages.h"
#include "platform/dxut/dxut_state.h"

namespace {

// Windows sets this lParam bit when the key was already down before the message.
constexpr LPARAM kPreviousStateBit = LPARAM(1) << 30;

void HandleKeyDown(UINT nKey)
{
    switch (nKey)
    {
    case VK_PAUSE: DXUTPause(!GetDXUTState().bTimePaused, false); break;
    case VK_ESCAPE: DXUTSendClose(); break;
    case VK_F3: DXUTToggleSoftwareDevice(); break;
    default: break;
    }
}

}  // namespace

void DXUTHandleDefaultHotKey(UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    const DXUTState& state = GetDXUTState();
    if (lParam & kPreviousStateBit)
        return;
    // With Alt held, Enter arrives as WM_SYSKEYDOWN, hence the separate branch.
    if (uMsg == WM_KEYDOWN && state.bHandleDefaultHotkeys)
        HandleKeyDown(static_cast<UINT>(wParam));
    else if (uMsg == WM_SYSKEYDOWN && wParam == VK_RETURN && state.bHandleAltEnter)
        DXUTToggleFullScreen();
}
