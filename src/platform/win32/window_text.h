// SetWindowTextW: the title of a window. A null window (none made yet, or
// none at all) has no title to set.
#pragma once

#include "platform/win32/win32_handles.h"
#include "platform/win32/win32_types.h"

// FALSE for a null window.
BOOL SetWindowTextW(HWND hWnd, LPCWSTR pString);
