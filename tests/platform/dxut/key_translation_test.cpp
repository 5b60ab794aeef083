/*
 * Checks the mapping from SDL scancodes, which name a place on the keyboard, to Windows virtual
 * keys, with 0 as the answer for a key that has none.
 */
#include "platform/dxut/dxut_key_translation.h"
#include "platform/win32/virtual_keys.h"

#include <gtest/gtest.h>

namespace {

TEST(KeyTranslationTest, ScancodesGiveTheirVirtualKeys)
{
    // SDL numbers the digit row 1 to 9 and then 0, while the character codes put '0' before '1',
    // so 0 is tested apart from 1 and 9; the keypad has the same order. Both SHIFT keys give the
    // one VK_SHIFT. F13 gives 0, so the function keys end at F12 here.
    const struct
    {
        SDL_Scancode scancode;
        UINT nVirtualKey;
    } cases[] = {
        {SDL_SCANCODE_A, 'A'},
        {SDL_SCANCODE_C, 'C'},
        {SDL_SCANCODE_Z, 'Z'},
        {SDL_SCANCODE_1, '1'},
        {SDL_SCANCODE_9, '9'},
        {SDL_SCANCODE_0, '0'},
        {SDL_SCANCODE_F1, VK_F1},
        {SDL_SCANCODE_F3, VK_F3},
        {SDL_SCANCODE_F4, VK_F4},
        {SDL_SCANCODE_F12, VK_F12},
        {SDL_SCANCODE_ESCAPE, VK_ESCAPE},
        {SDL_SCANCODE_PAUSE, VK_PAUSE},
        {SDL_SCANCODE_SPACE, VK_SPACE},
        {SDL_SCANCODE_RETURN, VK_RETURN},
        {SDL_SCANCODE_PAGEUP, VK_PRIOR},
        {SDL_SCANCODE_PAGEDOWN, VK_NEXT},
        {SDL_SCANCODE_HOME, VK_HOME},
        {SDL_SCANCODE_END, VK_END},
        {SDL_SCANCODE_PERIOD, VK_OEM_PERIOD},
        {SDL_SCANCODE_LEFT, VK_LEFT},
        {SDL_SCANCODE_RIGHT, VK_RIGHT},
        {SDL_SCANCODE_UP, VK_UP},
        {SDL_SCANCODE_DOWN, VK_DOWN},
        {SDL_SCANCODE_LSHIFT, VK_SHIFT},
        {SDL_SCANCODE_RSHIFT, VK_SHIFT},
        {SDL_SCANCODE_LCTRL, VK_CONTROL},
        {SDL_SCANCODE_RALT, VK_MENU},
        {SDL_SCANCODE_KP_0, VK_NUMPAD0},
        {SDL_SCANCODE_KP_9, VK_NUMPAD9},
        {SDL_SCANCODE_UNKNOWN, 0},
        {SDL_SCANCODE_F13, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VirtualKeyFromScancode(c.scancode), c.nVirtualKey) << "scancode " << static_cast<int>(c.scancode);
}

}  // namespace
