#include "platform/dxut/dxut_window.h"

#include "platform/dxut/dxut_display_loss.h"
#include "platform/dxut/dxut_sdl_events.h"
#include "platform/dxut/dxut_state.h"
#include "platform/dxut/dxut_window_fit.h"
#include "platform/win32/sdl_window_handle.h"
#include "platform/win32/wide_text.h"

#include <cstdlib>
#include <vector>

namespace {

constexpr int kInitialWindowWidth = 640;
constexpr int kInitialWindowHeight = 480;

// The context's attributes choose the window's visual on X11, so they are set
// before the window exists. The device renders into its own framebuffer
// object, so the window needs neither depth nor stencil.
void RequestGLContextAttributes()
{
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
}

int SdlPosition(int nPosition)
{
    return nPosition == CW_USEDEFAULT ? static_cast<int>(SDL_WINDOWPOS_UNDEFINED) : nPosition;
}

void ApplyCursorSettings(bool bWindowed)
{
    const DXUTState& state = GetDXUTState();
    SDL_ShowCursor(bWindowed || state.bShowCursorWhenFullScreen ? SDL_ENABLE : SDL_DISABLE);
    SDL_SetWindowGrab(state.pWindow, !bWindowed && state.bClipCursorWhenFullScreen ? SDL_TRUE : SDL_FALSE);
}

bool StartSdl()
{
    DXUTState& state = GetDXUTState();
    if (state.bSdlStarted)
        return true;
    // With DISPLAY unset SDL would fall back to offscreen by itself, but asking
    // for it keeps a headless run off a display that happens to be there.
    if (state.options.bHeadless)
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // The stop signals are the framework's own (DXUTInit installs them); SDL's
    // handlers would turn them into quit events that a second signal cannot cut short.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
    {
        DXUTReportError(std::string("SDL could not start its video subsystem: ") + SDL_GetError(),
                        DXUT_EXIT_FRAMEWORK_ERROR);
        return false;
    }
    state.bSdlStarted = true;
    DXUTWatchSDLCloseRequests();
    DXUTWatchForDisplayLoss();
    return true;
}

DXUTRect RectFromSdl(const SDL_Rect& rect)
{
    return {rect.x, rect.y, rect.w, rect.h};
}

// Every screen SDL can tell the bounds of, the first (where a window of the
// desktop's choice of place opens) first.
std::vector<DXUTScreen> ScreensOfTheDesktop()
{
    std::vector<DXUTScreen> screens;
    const int nDisplays = SDL_GetNumVideoDisplays();
    for (int i = 0; i < nDisplays; ++i)
    {
        SDL_Rect bounds;
        SDL_Rect usable;
        if (SDL_GetDisplayBounds(i, &bounds) != 0)
            continue;
        if (SDL_GetDisplayUsableBounds(i, &usable) != 0)
            usable = bounds;
        screens.push_back({RectFromSdl(bounds), RectFromSdl(usable)});
    }
    return screens;
}

}  // namespace

bool DXUTFitWindowToScreen(int* pX, int* pY, int* pWidth, int* pHeight)
{
    if (GetDXUTState().options.bHeadless || !StartSdl())
        return false;
    const std::vector<DXUTScreen> screens = ScreensOfTheDesktop();
    if (screens.empty())
        return false;
    const DXUTRect fitted = DXUTFitWindowToScreens({*pX, *pY, *pWidth, *pHeight}, screens);
    *pX = fitted.nX;
    *pY = fitted.nY;
    *pWidth = fitted.nWidth;
    *pHeight = fitted.nHeight;
    return true;
}

HRESULT DXUTCreateWindow(LPCWSTR strWindowTitle, HINSTANCE, HICON, HMENU, int x, int y)
{
    DXUTState& state = GetDXUTState();
    if (!state.bInitCalled)
        DXUTInit();
    if (IsQuitRequested() || state.pWindow)
        return IsQuitRequested() ? E_FAIL : S_OK;
    if (!StartSdl())
        return E_FAIL;
    RequestGLContextAttributes();
    const std::string title = Utf8FromWide(strWindowTitle);
    state.pWindow =
        SDL_CreateWindow(title.c_str(), SdlPosition(x), SdlPosition(y), kInitialWindowWidth, kInitialWindowHeight,
                         SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
    if (!state.pWindow)
    {
        DXUTReportError("could not create the window \"" + title + "\": " + SDL_GetError(), DXUT_EXIT_FRAMEWORK_ERROR);
        return E_FAIL;
    }
    return S_OK;
}

void DXUTApplyWindowMode(bool bWindowed, UINT* pWidth, UINT* pHeight)
{
    SDL_Window* pWindow = GetDXUTState().pWindow;
    if (bWindowed)
    {
        SDL_SetWindowFullscreen(pWindow, 0);
        SDL_SetWindowSize(pWindow, static_cast<int>(*pWidth), static_cast<int>(*pHeight));
    }
    else
    {
        SDL_DisplayMode mode;
        if (SDL_GetDesktopDisplayMode(SDL_GetWindowDisplayIndex(pWindow), &mode) == 0)
        {
            *pWidth = static_cast<UINT>(mode.w);
            *pHeight = static_cast<UINT>(mode.h);
        }
        SDL_SetWindowFullscreen(pWindow, SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
    ApplyCursorSettings(bWindowed);
    // The window system may not grant the size: without a window manager a
    // full-screen request leaves the window as it was.
    DXUTGetWindowSize(pWidth, pHeight);
}

bool DXUTPrepareWindowForDevice(D3DPRESENT_PARAMETERS* pp)
{
    DXUTState& state = GetDXUTState();
    DXUTApplyWindowMode(pp->Windowed != FALSE, &pp->BackBufferWidth, &pp->BackBufferHeight);
    if (!state.glContext)
    {
        state.glContext = SDL_GL_CreateContext(state.pWindow);
        if (!state.glContext)
        {
            DXUTReportError(std::string("could not create an OpenGL 3.3 core context: ") + SDL_GetError(),
                            DXUT_EXIT_FRAMEWORK_ERROR);
            return false;
        }
        // Frames run back to back; the program's timing comes from the frame clock.
        SDL_GL_SetSwapInterval(0);
    }
    SDL_GL_MakeCurrent(state.pWindow, state.glContext);
    SDL_ShowWindow(state.pWindow);
    return true;
}

void DXUTDestroyWindow()
{
    DXUTState& state = GetDXUTState();
    if (state.glContext)
    {
        SDL_GL_DeleteContext(state.glContext);
        state.glContext = nullptr;
    }
    if (state.pWindow)
    {
        SDL_DestroyWindow(state.pWindow);
        state.pWindow = nullptr;
    }
    if (state.bSdlStarted)
    {
        SDL_Quit();
        state.bSdlStarted = false;
    }
}

void DXUTSetCursorSettings(bool bShowCursorWhenFullScreen, bool bClipCursorWhenFullScreen)
{
    DXUTState& state = GetDXUTState();
    state.bShowCursorWhenFullScreen = bShowCursorWhenFullScreen;
    state.bClipCursorWhenFullScreen = bClipCursorWhenFullScreen;
    if (state.pWindow && state.pDevice)
        ApplyCursorSettings(state.settings.pp.Windowed != FALSE);
}

HWND DXUTGetHWND()
{
    return HWNDFromSDLWindow(GetDXUTState().pWindow);
}

IDirect3DDevice9* DXUTGetD3D9Device()
{
    return GetDXUTState().pDevice;
}

bool DXUTIsHeadless()
{
    return GetDXUTState().options.bHeadless;
}

bool DXUTGetWindowPlacement(int* pX, int* pY, int* pWidth, int* pHeight)
{
    const DXUTState& state = GetDXUTState();
    if (!state.pWindow || state.options.bHeadless || !state.settings.pp.Windowed)
        return false;
    SDL_GetWindowPosition(state.pWindow, pX, pY);
    *pWidth = static_cast<int>(state.settings.pp.BackBufferWidth);
    *pHeight = static_cast<int>(state.settings.pp.BackBufferHeight);
    return true;
}
