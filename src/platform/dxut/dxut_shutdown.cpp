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

int DXUTGetExitCode()
{
    return IsQuitRequested() ? GetQuitRequestCode() : 0;
}
