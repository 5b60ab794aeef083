/*
 * Prints a failure and passes its code through, so callers can report and return in one statement.
 */
#include "platform/d3dx9/d3dx9_errors.h"

#include <cstdio>

HRESULT D3DXFail(HRESULT hr, const char* szFunction, const std::string& subject, const std::string& reason)
{
    std::fprintf(stderr, "%s: %s: %s\n", szFunction, subject.c_str(), reason.c_str());
    return hr;
}
