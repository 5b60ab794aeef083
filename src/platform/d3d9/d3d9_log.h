// The one way a failing device call reports itself: a line on stderr naming the
// object and the reason, and the result code handed back to the caller.
#pragma once

#include "platform/win32/win32_types.h"

// Writes "d3d9: <object>: <reason> (hr 0x........)" and returns hr.
HRESULT D3D9Fail(HRESULT hr, const char* pObject, const char* pFormat, ...) __attribute__((format(printf, 3, 4)));
