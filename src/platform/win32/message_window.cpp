#include "platform/win32/message_window.h"

#include "platform/d3dx9/d3dx9_font_face.h"
#include "platform/win32/message_window_picture.h"
#include "platform/win32/wide_text.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

namespace {

// Liberation Sans where fonts-liberation is installed, as for the program's text.
constexpr const char* kFontFamily = "Arial";
constexpr UINT kFontWeight = 400;
constexpr INT kFontCellHeight = 16;

// Without a display server named in the environment SDL would probe every
// driver (Wayland's library writes a line of its own when it finds none) and
// settle on one whose windows nobody sees.
bool NamesDisplayServer()
{
    for (const char* szVariable : {"DISPLAY", "WAYLAND_DISPLAY"})
    {
        // A variable set to an empty string counts as not set.
        const char* szValue = std::getenv(szVariable);
        if (szValue && *szValue)
            return true;
    }
    return false;
}

// A box on SDL's offscreen or dummy driver would wait for a key that never comes.
bool IsSeenDisplay()
{
    const char* szDriver = SDL_GetCurrentVideoDriver();
    return szDriver && (std::strcmp(szDriver, "x11") == 0 || std::strcmp(szDriver, "wayland") == 0);
}

// Right and bottom lie outside, so a click at x == rect.right misses.
bool Contains(const RECT& rect, Sint32 nX, Sint32 nY)
{
    return nX >= rect.left && nX < rect.right && nY >= rect.top && nY < rect.bottom;
}

bool IsClosing(const SDL_Event& event, Uint32 nWindowId, const RECT& button)
{
    switch (event.type)
    {
    case SDL_QUIT: return true;
    case SDL_WINDOWEVENT: return event.window.windowID == nWindowId && event.window.event == SDL_WINDOWEVENT_CLOSE;
    // A key sent to a window that has no keyboard focus comes without one.
    case SDL_KEYDOWN:
        return (event.key.windowID == nWindowId || event.key.windowID == 0) &&
               (event.key.keysym.sym == SDLK_RETURN || event.key.keysym.sym == SDLK_KP_ENTER ||
                event.key.keysym.sym == SDLK_ESCAPE);
    // The click counts on release, and only the place of the release is tested.
    case SDL_MOUSEBUTTONUP:
        return event.button.windowID == nWindowId && event.button.button == SDL_BUTTON_LEFT &&
               Contains(button, event.button.x, event.button.y);
    default: return false;
    }
}

// SDL drops a click that comes within a few milliseconds of the window taking
// the focus, so the click that focuses the window (a window manager gives the
// focus on the press itself) would not press OK. Clicks go through while the
// window is shown; the hint's own value comes back after it.
class FocusClicksThrough
{
public:
    FocusClicksThrough()
    {
        if (const char* szValue = SDL_GetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH))
            m_Saved = szValue;
        SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    }
    ~FocusClicksThrough() { SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, m_Saved ? m_Saved->c_str() : nullptr); }
    FocusClicksThrough(const FocusClicksThrough&) = delete;
    FocusClicksThrough& operator=(const FocusClicksThrough&) = delete;

private:
    std::optional<std::string> m_Saved;
};

void Present(SDL_Window* pWindow, SDL_Surface* pPicture)
{
    SDL_Surface* pWindowSurface = SDL_GetWindowSurface(pWindow);
    if (!pWindowSurface)
        return;
    SDL_BlitSurface(pPicture, nullptr, pWindowSurface, nullptr);
    SDL_UpdateWindowSurface(pWindow);
}

void WaitUntilClosed(SDL_Window* pWindow, SDL_Surface* pPicture, const RECT& button)
{
    const Uint32 nWindowId = SDL_GetWindowID(pWindow);
    Present(pWindow, pPicture);
    SDL_Event event;
    // SDL_WaitEvent returns 0 on an error, which ends the wait too, so the loop cannot spin.
    while (SDL_WaitEvent(&event) && !IsClosing(event, nWindowId, button))
    {
        if (event.type == SDL_WINDOWEVENT && event.window.windowID == nWindowId &&
            event.window.event == SDL_WINDOWEVENT_EXPOSED)
            Present(pWindow, pPicture);
    }
}

bool ShowOnDisplay(const std::string& caption, const std::string& text)
{
    if (!IsSeenDisplay())
        return false;
    std::unique_ptr<FontFace> pFace;
    if (FAILED(FontFace::Open(kFontFamily, kFontWeight, false, kFontCellHeight, &pFace)))
        return false;
    const GlyphAtlas atlas(*pFace);
    SDL_Rect screen = {0, 0, 1024, 768};
    SDL_GetDisplayUsableBounds(0, &screen);
    const MessageWindowLayout layout =
        LayOutMessageWindow(atlas, pFace->Metrics(), WideFromUtf8(text), screen.w, screen.h);
    MessageWindowPicture picture = DrawMessageWindow(layout, atlas, pFace->Metrics());

    SDL_Surface* pPicture = SDL_CreateRGBSurfaceWithFormatFrom(picture.pixels.data(), picture.nWidth, picture.nHeight,
                                                               32, picture.nWidth * 4, SDL_PIXELFORMAT_RGB888);
    SDL_Window* pWindow = pPicture ? SDL_CreateWindow(caption.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                                      picture.nWidth, picture.nHeight, 0)
                                   : nullptr;
    if (pWindow)
    {
        const FocusClicksThrough clicksThrough;
        SDL_RaiseWindow(pWindow);
        WaitUntilClosed(pWindow, pPicture, layout.buttonRect);
        SDL_DestroyWindow(pWindow);
    }
    SDL_FreeSurface(pPicture);
    return pWindow != nullptr;
}

}  // namespace

bool ShowMessageWindow(const std::string& caption, const std::string& text)
{
    if (!NamesDisplayServer() || SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return false;
    const bool bShown = ShowOnDisplay(caption, text);
    // SDL counts the starts of a subsystem, so this undoes just our own and leaves video running
    // if the program already uses it.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return bShown;
}
