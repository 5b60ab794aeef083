/*
 * Measures the SDL window and keeps the X server's answer in the shared state. DXUTGetWindowSize
 * asks the server, or SDL where that gives no answer, and stores the outcome. DXUTGetPresentSize
 * reads the stored size, so a change of an X11 window reaches it only after another
 * DXUTGetWindowSize.
 */
#include "platform/dxut/dxut_state.h"
#include "platform/dxut/dxut_window.h"

#include <SDL_syswm.h>

namespace {

// The X server's word on the window's size; false where the window is not an
// X11 window (headless, Wayland), whose size SDL's record gives exactly.
bool GetX11WindowSize(SDL_Window* pWindow, int* pWidth, int* pHeight)
{
    SDL_SysWMinfo info;
    // SDL_GetWindowWMInfo reads this version to learn the layout of the structure, and fails when
    // it is not filled in.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(pWindow, &info) || info.subsystem != SDL_SYSWM_X11)
        return false;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes))
        return false;
    *pWidth = attributes.width;
    *pHeight = attributes.height;
    return true;
}

}  // namespace

void DXUTGetWindowSize(UINT* pWidth, UINT* pHeight)
{
    DXUTState& state = GetDXUTState();
    int nWidth = 0;
    int nHeight = 0;
    const bool bX11 = GetX11WindowSize(state.pWindow, &nWidth, &nHeight);
    if (!bX11)
        SDL_GL_GetDrawableSize(state.pWindow, &nWidth, &nHeight);
    *pWidth = static_cast<UINT>(nWidth);
    *pHeight = static_cast<UINT>(nHeight);
    // Zero sends DXUTGetPresentSize to SDL, and also clears a size left from an earlier X11
    // answer.
    state.nX11WindowWidth = bX11 ? *pWidth : 0;
    state.nX11WindowHeight = bX11 ? *pHeight : 0;
}

void DXUTGetPresentSize(UINT* pWidth, UINT* pHeight)
{
    const DXUTState& state = GetDXUTState();
    if (state.nX11WindowWidth != 0)
    {
        *pWidth = state.nX11WindowWidth;
        *pHeight = state.nX11WindowHeight;
        return;
    }
    int nWidth = 0;
    int nHeight = 0;
    SDL_GL_GetDrawableSize(state.pWindow, &nWidth, &nHeight);
    *pWidth = static_cast<UINT>(nWidth);
    *pHeight = static_cast<UINT>(nHeight);
}
