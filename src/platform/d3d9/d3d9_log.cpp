/*
 * Formats the reason into a fixed buffer, cutting it at 1023 characters, and prints it to stderr
 * as one line.
 */
#include "platform/d3d9/d3d9_log.h"

#include <cstdarg>
#include <cstdio>

HRESULT D3D9Fail(HRESULT hr, const char* pObject, const char* pFormat, ...)
{
    char reason[1024];
    va_list args;
    va_start(args, pFormat);
    std::vsnprintf(reason, sizeof(reason), pFormat, args);
    va_end(args);
    std::fprintf(stderr, "d3d9: %s: %s (hr 0x%08X)\n", pObject, reason, static_cast<unsigned>(hr));
    return hr;
}
