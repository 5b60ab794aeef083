// The one path of window messages: real input (SDL events) and scripted input
// (-input) both end here, become Windows messages, and go to the program's
// message callback, then the keyboard callback, then the default hot keys.
#pragma once

#include "platform/win32/win32_types.h"

void DXUTDispatchMessage(UINT uMsg, WPARAM wParam, LPARAM lParam);

// WM_KEYDOWN/WM_KEYUP, or WM_SYSKEYDOWN/WM_SYSKEYUP while Alt is held (and for
// Alt itself). A repeat is a key-down of a key already down.
void DXUTSendKey(UINT nVirtualKey, bool bDown);

// nButton is VK_LBUTTON, VK_RBUTTON or VK_MBUTTON; the position is in client
// pixels and also moves the tracked mouse position.
void DXUTSendMouseButton(UINT nButton, bool bDown, bool bDoubleClick, int nX, int nY);
void DXUTSendMouseMove(int nX, int nY);
// nDelta in wheel units: WHEEL_DELTA per notch, positive away from the user.
void DXUTSendMouseWheel(int nX, int nY, int nDelta);

// The window's client area has a new size: WM_SIZE, then a device reset while
// windowed (in full screen the back buffer keeps the desktop's size).
void DXUTSendResize(UINT nWidth, UINT nHeight);

void DXUTSendClose();
