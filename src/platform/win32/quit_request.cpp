#include "platform/win32/quit_request.h"

namespace {
// Constant-initialised, so a pool constructor may post a request before any
// dynamic initialisation has run.
bool s_bQuitRequested = false;
int s_nQuitCode = 0;
}  // namespace

void PostQuitMessage(int nExitCode)
{
    if (s_bQuitRequested)
        return;
    s_bQuitRequested = true;
    s_nQuitCode = nExitCode;
}

bool IsQuitRequested()
{
    return s_bQuitRequested;
}

int GetQuitRequestCode()
{
    return s_nQuitCode;
}
