/*
 * Looks up the symbolic name of a result code in a fixed table and joins it to the hexadecimal
 * value for error messages.
 */
#include "platform/dxut/dxut_errors.h"

#include "platform/d3d9/d3d9.h"
#include "platform/d3dx9/d3dx9_errors.h"

#include <cstdio>

namespace {

struct NamedCode
{
    HRESULT hr;
    const char* pName;
};

// Makes the value and its spelling from one token, so the name in a message cannot drift from the
// constant.
#define NAMED_CODE(code) \
    {                    \
        code, #code      \
    }
const NamedCode kNamedCodes[] = {
    NAMED_CODE(S_OK),
    NAMED_CODE(S_FALSE),
    NAMED_CODE(E_FAIL),
    NAMED_CODE(E_INVALIDARG),
    NAMED_CODE(E_OUTOFMEMORY),
    NAMED_CODE(D3DERR_INVALIDCALL),
    NAMED_CODE(D3DERR_NOTAVAILABLE),
    NAMED_CODE(D3DERR_OUTOFVIDEOMEMORY),
    NAMED_CODE(D3DXERR_INVALIDDATA),
    NAMED_CODE(D3DXERR_FILENOTFOUND),
    NAMED_CODE(DXUTERR_NOCOMPATIBLEDEVICES),
    NAMED_CODE(DXUTERR_MEDIANOTFOUND),
    NAMED_CODE(DXUTERR_NONZEROREFCOUNT),
    NAMED_CODE(DXUTERR_CREATINGDEVICE),
    NAMED_CODE(DXUTERR_RESETTINGDEVICE),
    NAMED_CODE(DXUTERR_CREATINGDEVICEOBJECTS),
    NAMED_CODE(DXUTERR_RESETTINGDEVICEOBJECTS),
};
#undef NAMED_CODE

}  // namespace

// The table is searched from the top and the first match wins: E_FAIL gives "E_FAIL (0x80004005)".
std::string DXUTDescribeHResult(HRESULT hr)
{
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%08X", static_cast<unsigned>(hr));
    for (const NamedCode& code : kNamedCodes)
    {
        if (code.hr == hr)
            return std::string(code.pName) + " (" + hex + ")";
    }
    return hex;
}
