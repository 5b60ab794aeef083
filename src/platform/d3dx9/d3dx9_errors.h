// The result codes of the D3DX functions, with their documented values.
#pragma once

#include "platform/win32/win32_types.h"

#include <string>

// The facility of D3DX's own codes.
constexpr HRESULT MakeD3DXHResult(uint32_t code)
{
    return MakeHResult(1, 0x876, code);
}

constexpr HRESULT D3DXERR_INVALIDDATA = MakeD3DXHResult(2905);
// A file that cannot be opened, as Windows reports a missing file.
constexpr HRESULT D3DXERR_FILENOTFOUND = static_cast<HRESULT>(0x80070002u);

// Writes "<function>: <subject>: <reason>" to stderr and returns hr: the one line
// every failing D3DX call leaves.
HRESULT D3DXFail(HRESULT hr, const char* szFunction, const std::string& subject, const std::string& reason);
