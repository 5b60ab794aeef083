// The framework's default hot keys, which act on what the program's callbacks
// have let through: PAUSE toggles the time pause, ESC closes the window, F3
// swaps the device for the software device and back, Alt+Enter toggles full
// screen. Auto-repeated key-downs do not act again.
#pragma once

#include "platform/win32/win32_types.h"

void DXUTHandleDefaultHotKey(UINT uMsg, WPARAM wParam, LPARAM lParam);
