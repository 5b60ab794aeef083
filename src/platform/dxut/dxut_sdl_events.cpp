#include "platform/dxut/dxut_sdl_events.h"

#include "platform/dxut/dxut_key_translation.h"
#include "platform/dxut/dxut_messages.h"
#include "platform/dxut/dxut_state.h"
#include "platform/dxut/dxut_window.h"

#include <atomic>

namespace {

// SDL drops an event when its queue is full, as it may be after a long frame
// with the mouse moving all the while. Its watches see every event pushed, full
// queue or not: a close request is counted there and uncounted when it comes
// out of the queue, so one the queue had no room for is still seen.
std::atomic<int> s_nCloseRequestsInQueue{0};

bool IsCloseRequest(const SDL_Event& event)
{
    return event.type == SDL_QUIT || (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE);
}

int CountCloseRequest(void*, SDL_Event* pEvent)
{
    if (IsCloseRequest(*pEvent))
        ++s_nCloseRequestsInQueue;
    return 0;
}

UINT VirtualButton(Uint8 sdlButton)
{
    switch (sdlButton)
    {
    case SDL_BUTTON_LEFT: return VK_LBUTTON;
    case SDL_BUTTON_RIGHT: return VK_RBUTTON;
    case SDL_BUTTON_MIDDLE: return VK_MBUTTON;
    default: return 0;
    }
}

void HandleKey(const SDL_KeyboardEvent& key)
{
    const UINT nVirtualKey = VirtualKeyFromScancode(key.keysym.scancode);
    if (nVirtualKey != 0)
        DXUTSendKey(nVirtualKey, key.type == SDL_KEYDOWN);
}

void HandleButton(const SDL_MouseButtonEvent& button)
{
    const UINT nButton = VirtualButton(button.button);
    if (nButton == 0)
        return;
    const bool bDown = button.type == SDL_MOUSEBUTTONDOWN;
    DXUTSendMouseButton(nButton, bDown, bDown && button.clicks == 2, button.x, button.y);
}

void HandleWheel(const SDL_MouseWheelEvent& wheel)
{
    const DXUTInputState& input = GetDXUTState().input;
    const int nNotches = wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -wheel.y : wheel.y;
    if (nNotches != 0)
        DXUTSendMouseWheel(input.nMouseX, input.nMouseY, nNotches * WHEEL_DELTA);
}

void HandleWindowEvent(const SDL_WindowEvent& window)
{
    switch (window.event)
    {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    {
        UINT nWidth = 0;
        UINT nHeight = 0;
        DXUTGetWindowSize(&nWidth, &nHeight);
        DXUTSendResize(nWidth, nHeight);
        break;
    }
    case SDL_WINDOWEVENT_CLOSE: DXUTSendClose(); break;
    default: break;
    }
}

void HandleEvent(const SDL_Event& event)
{
    switch (event.type)
    {
    case SDL_KEYDOWN:
    case SDL_KEYUP: HandleKey(event.key); break;
    case SDL_MOUSEMOTION: DXUTSendMouseMove(event.motion.x, event.motion.y); break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: HandleButton(event.button); break;
    case SDL_MOUSEWHEEL: HandleWheel(event.wheel); break;
    case SDL_WINDOWEVENT: HandleWindowEvent(event.window); break;
    case SDL_QUIT: DXUTSendClose(); break;
    default: break;
    }
}

}  // namespace

void DXUTWatchSDLCloseRequests()
{
    s_nCloseRequestsInQueue = 0;
    SDL_AddEventWatch(CountCloseRequest, nullptr);
}

void DXUTPumpSDLEvents()
{
    SDL_Event event;
    while (!IsQuitRequested() && SDL_PollEvent(&event))
    {
        if (IsCloseRequest(event))
            --s_nCloseRequestsInQueue;
        HandleEvent(event);
    }
    // With the queue empty, a close request still counted is one it dropped.
    if (!IsQuitRequested() && s_nCloseRequestsInQueue.exchange(0) > 0)
        DXUTSendClose();
}
