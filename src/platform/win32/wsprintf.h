// wsprintfW: printf-style formatting into a wide buffer, as the Windows API
// offers it. Windows' rules, not the C library's: %s takes a wide string and
// %S (or %hs) a narrow one, there is no floating point, and the output stops at
// 1024 characters, which is also the largest buffer the caller must provide.
#pragma once

#include "platform/win32/win32_types.h"

#include <cstdarg>

constexpr int WSPRINTF_MAX_CHARS = 1024;

// Supported: flags '-', '0', '#'; a width and a precision given as digits;
// the sizes h, l and ll; the types d i u x X c C s S p and %%. Returns the number
// of characters written, without the terminating null.
int wsprintfW(LPWSTR pBuffer, LPCWSTR pFormat, ...);
int wvsprintfW(LPWSTR pBuffer, LPCWSTR pFormat, va_list args);
