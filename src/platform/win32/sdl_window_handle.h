// The window handles that the platform layer hands out are its SDL windows.
// These two casts are the only place that knows it.
#pragma once

#include "platform/win32/win32_handles.h"

struct SDL_Window;

inline HWND HWNDFromSDLWindow(SDL_Window* pWindow)
{
    return reinterpret_cast<HWND>(pWindow);
}

inline SDL_Window* SDLWindowFromHWND(HWND hWnd)
{
    return reinterpret_cast<SDL_Window*>(hWnd);
}
