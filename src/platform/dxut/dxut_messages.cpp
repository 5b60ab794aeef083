/*
 * Builds Windows-style messages from input calls and delivers each one before the call returns.
 * The send functions for keys and mouse first update the shared input state, then compose the
 * message's parameters from it and dispatch, so callbacks that query the state see it as it stands
 * after the event. Keep that order when adding a message.
 */
#include "platform/dxut/dxut_messages.h"

#include "platform/dxut/dxut.h"
#include "platform/dxut/dxut_device.h"
#include "platform/dxut/dxut_hot_keys.h"
#include "platform/dxut/dxut_state.h"

namespace {

constexpr LPARAM kContextAltBit = LPARAM(1) << 29;
constexpr LPARAM kPreviousStateBit = LPARAM(1) << 30;
constexpr LPARAM kTransitionBit = LPARAM(1) << 31;

bool IsKeyMessage(UINT uMsg)
{
    return uMsg == WM_KEYDOWN || uMsg == WM_KEYUP || uMsg == WM_SYSKEYDOWN || uMsg == WM_SYSKEYUP;
}

// Reads the state as it is now, so callers must record a button change before they ask for the
// flags.
WPARAM MouseKeyFlags()
{
    const DXUTInputState& input = GetDXUTState().input;
    WPARAM flags = input.dwMouseButtons;
    if (input.abKeyDown[VK_SHIFT])
        flags |= MK_SHIFT;
    if (input.abKeyDown[VK_CONTROL])
        flags |= MK_CONTROL;
    return flags;
}

DWORD ButtonFlag(UINT nButton)
{
    switch (nButton)
    {
    case VK_LBUTTON: return MK_LBUTTON;
    case VK_RBUTTON: return MK_RBUTTON;
    // Any other button number counts as the middle one, here as in ButtonMessage, so the
    // held-button mask and the message agree.
    default: return MK_MBUTTON;
    }
}

// Windows numbers each button's down, up and double-click messages in a row.
UINT ButtonMessage(UINT nButton, bool bDown, bool bDoubleClick)
{
    // A right button starts from WM_RBUTTONDOWN: its release adds 1 for WM_RBUTTONUP, a double
    // click 2 for WM_RBUTTONDBLCLK. The double-click flag wins over bDown.
    const UINT base = nButton == VK_LBUTTON ? WM_LBUTTONDOWN : nButton == VK_RBUTTON ? WM_RBUTTONDOWN : WM_MBUTTONDOWN;
    return base + (bDoubleClick ? 2 : bDown ? 0 : 1);
}

void TrackMousePosition(int nX, int nY)
{
    GetDXUTState().input.nMouseX = nX;
    GetDXUTState().input.nMouseY = nY;
}

}  // namespace

void DXUTDispatchMessage(UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    const DXUTState& state = GetDXUTState();
    const DXUTCallbacks& callbacks = state.callbacks;
    if (callbacks.pMsgProc)
    {
        // A callback that sets this flag ends the message here: the keyboard callback, the hot
        // keys and the quit for WM_CLOSE are all skipped, so a program can decline to close.
        bool bNoFurtherProcessing = false;
        callbacks.pMsgProc(DXUTGetHWND(), uMsg, wParam, lParam, &bNoFurtherProcessing, callbacks.pMsgProcContext);
        if (bNoFurtherProcessing)
            return;
    }
    if (IsKeyMessage(uMsg) && callbacks.pKeyboard)
    {
        const bool bKeyDown = uMsg == WM_KEYDOWN || uMsg == WM_SYSKEYDOWN;
        callbacks.pKeyboard(static_cast<UINT>(wParam), bKeyDown, state.input.abKeyDown[VK_MENU],
                            callbacks.pKeyboardContext);
    }
    DXUTHandleDefaultHotKey(uMsg, wParam, lParam);
    if (uMsg == WM_CLOSE)
        PostQuitMessage(0);
}

bool DXUTIsKeyDown(BYTE vKey)
{
    return GetDXUTState().input.abKeyDown[vKey];
}

void DXUTSendKey(UINT nVirtualKey, bool bDown)
{
    DXUTInputState& input = GetDXUTState().input;
    // The mask keeps the table index within 0 to 255, the same range that DXUTIsKeyDown's BYTE can
    // name.
    const UINT nKey = nVirtualKey & 0xFF;
    // Must be read before the table is overwritten, as bit 30 tells the state before this message:
    // clear for a first press, set for a repeat.
    const bool bWasDown = input.abKeyDown[nKey];
    input.abKeyDown[nKey] = bDown;
    const bool bAltHeld = input.abKeyDown[VK_MENU];
    // Alt needs its own test because on its release the table already shows it as up. F10 is a
    // system key on Windows even without Alt.
    const bool bSystem = bAltHeld || nKey == VK_MENU || nKey == VK_F10;

    // Releasing a held A while Alt is down sets all three bits beside the count: 0xE0000001, sent
    // with WM_SYSKEYUP.
    LPARAM lParam = 1;  // repeat count
    if (bAltHeld)
        lParam |= kContextAltBit;
    if (bWasDown)
        lParam |= kPreviousStateBit;
    if (!bDown)
        lParam |= kTransitionBit;
    const UINT uMsg = bDown ? (bSystem ? WM_SYSKEYDOWN : WM_KEYDOWN) : (bSystem ? WM_SYSKEYUP : WM_KEYUP);
    DXUTDispatchMessage(uMsg, nKey, lParam);
}

void DXUTSendMouseButton(UINT nButton, bool bDown, bool bDoubleClick, int nX, int nY)
{
    DXUTInputState& input = GetDXUTState().input;
    TrackMousePosition(nX, nY);
    if (bDown)
        input.dwMouseButtons |= ButtonFlag(nButton);
    else
        input.dwMouseButtons &= ~ButtonFlag(nButton);
    // The mask has already changed, so a button's down message carries its own flag and its up
    // message does not.
    DXUTDispatchMessage(ButtonMessage(nButton, bDown, bDoubleClick), MouseKeyFlags(), MAKELPARAM(nX, nY));
}

void DXUTSendMouseMove(int nX, int nY)
{
    TrackMousePosition(nX, nY);
    DXUTDispatchMessage(WM_MOUSEMOVE, MouseKeyFlags(), MAKELPARAM(nX, nY));
}

// Windows gives the wheel message's position in screen coordinates.
void DXUTSendMouseWheel(int nX, int nY, int nDelta)
{
    TrackMousePosition(nX, nY);
    int nWindowX = 0;
    int nWindowY = 0;
    SDL_GetWindowPosition(GetDXUTState().pWindow, &nWindowX, &nWindowY);
    // The flags fill the low half and the notch delta the high half, where a negative delta keeps
    // its sign as a 16-bit value: -120 becomes 0xFF88. The tracked position stays in client
    // pixels.
    DXUTDispatchMessage(WM_MOUSEWHEEL,
                        MAKEWPARAM(static_cast<uint32_t>(MouseKeyFlags()), static_cast<uint32_t>(nDelta)),
                        MAKELPARAM(nX + nWindowX, nY + nWindowY));
}

void DXUTSendResize(UINT nWidth, UINT nHeight)
{
    // A reference, not a copy: the device and the Windowed setting tested after the dispatch
    // include whatever a callback changed. A zero side still sends WM_SIZE but resets nothing.
    const DXUTState& state = GetDXUTState();
    DXUTDispatchMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(nWidth, nHeight));
    // In either mode: a full-screen window reaches the desktop's size when the
    // window manager gets to it, after the mode change itself.
    if (state.pDevice && nWidth > 0 && nHeight > 0)
        DXUTResetDevice(nWidth, nHeight, state.settings.pp.Windowed != FALSE);
}

void DXUTSendClose()
{
    DXUTDispatchMessage(WM_CLOSE, 0, 0);
}
