// DXUTInit: the framework's start-up before any window exists. It reads the
// options, registers the shutdown that ends the device and the window at
// process exit, and takes over the stop signals (dxut_stop_signals.h).
#include "platform/dxut/dxut_shutdown.h"
#include "platform/dxut/dxut_state.h"
#include "platform/dxut/dxut_stop_signals.h"
#include "platform/win32/command_line.h"

#include <cstdio>

namespace {

void ApplyOptions(bool bParseCommandLine)
{
    DXUTState& state = GetDXUTState();
    if (bParseCommandLine)
    {
        std::string error;
        if (!DXUTParseOptions(GetCommandLineArguments(), &state.options, &error))
        {
            // Whoever typed the command reads the answer where they typed it:
            // one line on stderr, never a box, which with no display would
            // only have written the line a second time.
            std::fprintf(stderr, "DXUT: %s\n", error.c_str());
            PostQuitMessage(DXUT_EXIT_BAD_COMMAND_LINE);
            return;
        }
    }
    if (state.options.bHeadless || state.options.bNoErrorMsgBoxes)
        SetMessageBoxesToStderr(true);
    if (state.options.bHelp)
    {
        std::fputs(DXUTOptionsHelpText(), stdout);
        PostQuitMessage(0);
    }
}

}  // namespace

HRESULT DXUTInit(bool bParseCommandLine, bool bHandleDefaultHotkeys, bool bShowMsgBoxOnError, bool bHandleAltEnter)
{
    DXUTState& state = GetDXUTState();
    if (state.bInitCalled)
        return S_OK;
    state.bInitCalled = true;
    state.bHandleDefaultHotkeys = bHandleDefaultHotkeys;
    state.bShowMsgBoxOnError = bShowMsgBoxOnError;
    state.bHandleAltEnter = bHandleAltEnter;
    DXUTRegisterShutdownAtExit();
    DXUTInstallStopSignalHandlers();
    ApplyOptions(bParseCommandLine);
    return IsQuitRequested() ? E_FAIL : S_OK;
}
