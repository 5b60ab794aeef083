#include "platform/dxut/dxut_state.h"

#include "platform/win32/sdl_window_handle.h"
#include "platform/win32/wide_text.h"

#include <cstdio>

// Constructed during static initialisation, before WinMain, so it is destroyed
// after the framework's shutdown, which runs from an atexit handler registered
// later.
static DXUTState s_State;

DXUTState& GetDXUTState()
{
    return s_State;
}

void DXUTReportError(const std::string& text, int nExitCode)
{
    std::fprintf(stderr, "DXUT: %s\n", text.c_str());
    // A box that would only go to stderr again is left out: the line is there.
    if (s_State.bShowMsgBoxOnError && !s_State.options.bNoErrorMsgBoxes && !AreMessageBoxesOnStderr())
    {
        const std::wstring message = WideFromUtf8(text);
        MessageBoxW(HWNDFromSDLWindow(s_State.pWindow), message.c_str(), L"Error", MB_OK | MB_ICONERROR);
    }
    PostQuitMessage(nExitCode);
}
