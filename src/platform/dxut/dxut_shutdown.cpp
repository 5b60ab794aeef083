#include "platform/dxut/dxut_shutdown.h"

#include "platform/dxut/dxut_device.h"
#include "platform/dxut/dxut_state.h"
#include "platform/dxut/dxut_window.h"

#include <cstdlib>

namespace {

bool s_bRegistered = false;

void ShutDownAtExit()
{
    DXUTState& state = GetDXUTState();
    if (state.bShutDown)
        return;
    state.bShutDown = true;
    DXUTReleaseDevice();
    DXUTDestroyWindow();
    if (state.callbacks.pExitHook)
        state.callbacks.pExitHook();
}

}  // namespace

void DXUTRegisterShutdownAtExit()
{
    if (s_bRegistered)
        return;
    s_bRegistered = true;
    std::atexit(ShutDownAtExit);
}

void DXUTSetExitHook(LPDXUTCALLBACKEXIT pExitHook)
{
    GetDXUTState().callbacks.pExitHook = pExitHook;
    DXUTRegisterShutdownAtExit();
}

// A run that ended normally has still failed when the picture it was asked
// to leave could not be written; any other end keeps its own code.
int DXUTGetExitCode()
{
    const int nQuitCode = IsQuitRequested() ? GetQuitRequestCode() : 0;
    return nQuitCode == 0 && GetDXUTState().bFinalScreenshotFailed ? DXUT_EXIT_FRAMEWORK_ERROR : nQuitCode;
}
