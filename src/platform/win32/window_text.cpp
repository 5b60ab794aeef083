/*
 * Gives a window its title, converted to UTF-8 for SDL, and refuses a null window or string.
 */
#include "platform/win32/window_text.h"

#include "platform/win32/sdl_window_handle.h"
#include "platform/win32/wide_text.h"

#include <SDL.h>

BOOL SetWindowTextW(HWND hWnd, LPCWSTR pString)
{
    SDL_Window* pWindow = SDLWindowFromHWND(hWnd);
    if (!pWindow || !pString)
        return FALSE;
    SDL_SetWindowTitle(pWindow, Utf8FromWide(pString).c_str());
    return TRUE;
}
