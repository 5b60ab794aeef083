/*
 * Shows a message through a chain of fallbacks: SDL's box, then the program's own window, then a
 * line on stderr.
 */
#include "platform/win32/message_box.h"

#include "platform/win32/message_window.h"
#include "platform/win32/sdl_window_handle.h"
#include "platform/win32/wide_text.h"

#include <SDL.h>

#include <cstdio>

namespace {
bool s_bBoxesToStderr = false;

Uint32 SdlBoxFlags(UINT uType)
{
    // The icon is a number in bits 4 to 7, not a set of flags: MB_ICONWARNING (0x30) contains the
    // bit of MB_ICONERROR (0x10), so the whole field is compared.
    switch (uType & 0xF0)
    {
    case MB_ICONERROR: return SDL_MESSAGEBOX_ERROR;
    case MB_ICONWARNING: return SDL_MESSAGEBOX_WARNING;
    default: return SDL_MESSAGEBOX_INFORMATION;
    }
}
}  // namespace

void SetMessageBoxesToStderr(bool bToStderr)
{
    s_bBoxesToStderr = bToStderr;
}

bool AreMessageBoxesOnStderr()
{
    return s_bBoxesToStderr;
}

int MessageBoxW(HWND hWnd, LPCWSTR pText, LPCWSTR pCaption, UINT uType)
{
    const std::string caption = Utf8FromWide(pCaption);
    const std::string text = Utf8FromWide(pText);
    // SDL returns 0 on success, and the short circuit tries the second window only after SDL's box
    // has failed.
    const bool bShown = !s_bBoxesToStderr && (SDL_ShowSimpleMessageBox(SdlBoxFlags(uType), caption.c_str(),
                                                                       text.c_str(), SDLWindowFromHWND(hWnd)) == 0 ||
                                              ShowMessageWindow(caption, text));
    if (!bShown)
        std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    return IDOK;
}
