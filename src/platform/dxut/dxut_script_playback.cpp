/*
 * Replays the input script by picking out the events whose frame number matches the current frame
 * and turning them into the framework's key, mouse and resize messages. The script comes from the
 * global options and is scanned in full for each frame, so its events need not be sorted by frame,
 * while events of the same frame play in list order. Playback needs a live device and stops once a
 * quit is requested.
 */
#include "platform/dxut/dxut_script_playback.h"

#include "platform/dxut/dxut_messages.h"
#include "platform/dxut/dxut_state.h"

namespace {

// Alt goes down before the key and comes up after it, so both key messages are sent while Alt is
// held.
void PressKey(const DXUTScriptedEvent& event, bool bDown)
{
    if (event.bAlt && bDown)
        DXUTSendKey(VK_MENU, true);
    DXUTSendKey(event.nVirtualKey, bDown);
    if (event.bAlt && !bDown)
        DXUTSendKey(VK_MENU, false);
}

void PlayEvent(const DXUTScriptedEvent& event)
{
    switch (event.kind)
    {
    case DXUTScriptedEventKind::KeyPress:
        PressKey(event, true);
        PressKey(event, false);
        break;
    case DXUTScriptedEventKind::KeyDown: PressKey(event, true); break;
    case DXUTScriptedEventKind::KeyUp: PressKey(event, false); break;
    case DXUTScriptedEventKind::Click:
        DXUTSendMouseButton(VK_LBUTTON, true, false, event.nX, event.nY);
        DXUTSendMouseButton(VK_LBUTTON, false, false, event.nX, event.nY);
        break;
    case DXUTScriptedEventKind::RightClick:
        DXUTSendMouseButton(VK_RBUTTON, true, false, event.nX, event.nY);
        DXUTSendMouseButton(VK_RBUTTON, false, false, event.nX, event.nY);
        break;
    case DXUTScriptedEventKind::LeftDown: DXUTSendMouseButton(VK_LBUTTON, true, false, event.nX, event.nY); break;
    case DXUTScriptedEventKind::LeftUp: DXUTSendMouseButton(VK_LBUTTON, false, false, event.nX, event.nY); break;
    case DXUTScriptedEventKind::RightDown: DXUTSendMouseButton(VK_RBUTTON, true, false, event.nX, event.nY); break;
    case DXUTScriptedEventKind::RightUp: DXUTSendMouseButton(VK_RBUTTON, false, false, event.nX, event.nY); break;
    case DXUTScriptedEventKind::Move: DXUTSendMouseMove(event.nX, event.nY); break;
    // The script counts whole notches and the message carries WHEEL_DELTA units: 2 notches become
    // 240, -1 becomes -120.
    case DXUTScriptedEventKind::Wheel: DXUTSendMouseWheel(event.nX, event.nY, event.nWheelNotches * WHEEL_DELTA); break;
    case DXUTScriptedEventKind::Resize:
        // The window follows, so a real window's own size event agrees and
        // changes nothing more.
        SDL_SetWindowSize(GetDXUTState().pWindow, event.nX, event.nY);
        DXUTSendResize(static_cast<UINT>(event.nX), static_cast<UINT>(event.nY));
        break;
    }
}

}  // namespace

void DXUTPlayScriptedEvents(int nFrame)
{
    for (const DXUTScriptedEvent& event : GetDXUTState().options.inputScript)
    {
        // Tested before each event, not once per frame, because an event just played may have
        // requested a quit or cost the device.
        if (IsQuitRequested() || !GetDXUTState().pDevice)
            return;
        if (static_cast<int>(event.nFrame) == nFrame)
            PlayEvent(event);
    }
}
