// Virtual-key codes of the keys that SDL reports by scancode (the key's place on
// the keyboard, as a real X server delivers it). Both Shift keys give VK_SHIFT,
// both Ctrl keys VK_CONTROL and both Alt keys VK_MENU, as in WM_KEYDOWN.
#pragma once

#include "platform/win32/win32_types.h"

#include <SDL_scancode.h>

// 0 for a key that has no virtual-key code here; such keys send no message.
UINT VirtualKeyFromScancode(SDL_Scancode scancode);
