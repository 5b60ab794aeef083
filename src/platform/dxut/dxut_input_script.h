// The -input script: input events that the framework feeds, at the start of a
// given frame, through the same message path as real keyboard and mouse input.
#pragma once

#include "platform/win32/win32_types.h"

#include <string>
#include <vector>

enum class DXUTScriptedEventKind
{
    KeyPress,  // down then up
    KeyDown,
    KeyUp,
    Click,       // left button down then up
    RightClick,  // right button down then up
    LeftDown,
    LeftUp,
    RightDown,
    RightUp,
    Move,
    Wheel,
    Resize,  // the window (or the headless back buffer) takes size nX x nY
};

struct DXUTScriptedEvent
{
    UINT nFrame = 0;  // 1 is the first frame
    DXUTScriptedEventKind kind = DXUTScriptedEventKind::KeyPress;
    UINT nVirtualKey = 0;
    bool bAlt = false;  // key events written ALT+KEY: Alt is held around the key
    int nX = 0;
    int nY = 0;
    int nWheelNotches = 0;  // positive turns away from the user
};

// Parses "F=EVENT[,F=EVENT...]" and appends the events in the order written.
// On a malformed entry returns false with a message naming it, and appends
// nothing.
bool DXUTParseInputScript(const std::string& script, std::vector<DXUTScriptedEvent>* pEvents, std::string* pError);

// The virtual-key code of a key name of the script (a letter or digit, F1 to
// F12, ESC, PAUSE, SPACE, LEFT, RIGHT, UP, DOWN, PRIOR, NEXT, HOME, END,
// RETURN, PERIOD, SHIFT), in any letter case; 0 for an unknown name.
UINT DXUTVirtualKeyFromName(const std::string& name);
