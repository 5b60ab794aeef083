#include "platform/dxut/dxut_display_loss.h"

#include "platform/dxut/dxut_state.h"
#include "platform/dxut/dxut_video_record.h"

#include <SDL.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

// Called by Xlib on the thread whose request met the broken connection (the
// main thread: SDL and the OpenGL context are used on it alone), and must not
// return: Xlib would exit() after it. Nothing here touches the display.
int OnDisplayLost(Display* pDisplay)
{
    const char* szDisplay = pDisplay ? DisplayString(pDisplay) : "";
    std::fprintf(stderr,
                 "DXUT: lost the connection to the X display %s (its server ended or closed it); the run ends\n",
                 szDisplay);
    DXUTFinishVideoRecording();
    const std::string& screenshotPath = GetDXUTState().options.screenshotPath;
    if (!screenshotPath.empty())
        std::fprintf(stderr, "DXUT: -screenshot: %s not written: the picture went with the display\n",
                     screenshotPath.c_str());
    // What the program has written so far reaches its files; the handlers at
    // exit, which would talk to the display, do not run.
    std::fflush(nullptr);
    _exit(DXUT_EXIT_FRAMEWORK_ERROR);
}

}  // namespace

void DXUTWatchForDisplayLoss()
{
    const char* szDriver = SDL_GetCurrentVideoDriver();
    if (szDriver && std::strcmp(szDriver, "x11") == 0)
        XSetIOErrorHandler(OnDisplayLost);
}
