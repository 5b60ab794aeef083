/*
 * Maps an SDL scancode to a Windows virtual-key code. Keys that both sides number in sequence are
 * computed by their offset in the run, the rest are looked up in a table, and a scancode found in
 * neither gives 0.
 */
#include "platform/dxut/dxut_key_translation.h"

#include "platform/win32/virtual_keys.h"

namespace {

struct ScancodeKey
{
    SDL_Scancode scancode;
    UINT nVirtualKey;
};

// Several scancodes may share one code: the keypad's Enter and the main Return both give
// VK_RETURN, so a receiver cannot tell them apart by the code.
const ScancodeKey kNamedKeys[] = {
    {SDL_SCANCODE_RETURN, VK_RETURN},     {SDL_SCANCODE_KP_ENTER, VK_RETURN},
    {SDL_SCANCODE_ESCAPE, VK_ESCAPE},     {SDL_SCANCODE_BACKSPACE, VK_BACK},
    {SDL_SCANCODE_TAB, VK_TAB},           {SDL_SCANCODE_SPACE, VK_SPACE},
    {SDL_SCANCODE_PERIOD, VK_OEM_PERIOD}, {SDL_SCANCODE_CAPSLOCK, VK_CAPITAL},
    {SDL_SCANCODE_PAUSE, VK_PAUSE},       {SDL_SCANCODE_INSERT, VK_INSERT},
    {SDL_SCANCODE_DELETE, VK_DELETE},     {SDL_SCANCODE_HOME, VK_HOME},
    {SDL_SCANCODE_END, VK_END},           {SDL_SCANCODE_PAGEUP, VK_PRIOR},
    {SDL_SCANCODE_PAGEDOWN, VK_NEXT},     {SDL_SCANCODE_LEFT, VK_LEFT},
    {SDL_SCANCODE_RIGHT, VK_RIGHT},       {SDL_SCANCODE_UP, VK_UP},
    {SDL_SCANCODE_DOWN, VK_DOWN},         {SDL_SCANCODE_LSHIFT, VK_SHIFT},
    {SDL_SCANCODE_RSHIFT, VK_SHIFT},      {SDL_SCANCODE_LCTRL, VK_CONTROL},
    {SDL_SCANCODE_RCTRL, VK_CONTROL},     {SDL_SCANCODE_LALT, VK_MENU},
    {SDL_SCANCODE_RALT, VK_MENU},         {SDL_SCANCODE_KP_MULTIPLY, VK_MULTIPLY},
    {SDL_SCANCODE_KP_PLUS, VK_ADD},       {SDL_SCANCODE_KP_MINUS, VK_SUBTRACT},
    {SDL_SCANCODE_KP_PERIOD, VK_DECIMAL}, {SDL_SCANCODE_KP_DIVIDE, VK_DIVIDE},
};

}  // namespace

UINT VirtualKeyFromScancode(SDL_Scancode scancode)
{
    // SDL numbers letters, digits (1 to 9, then 0), function keys and the keypad
    // digits (1 to 9, then 0) in runs, as the USB key table does.
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
        return 'A' + (scancode - SDL_SCANCODE_A);
    // SDL puts 0 after 9 but ASCII puts it before 1, so the run stops at 9 and 0 has its own test.
    // SDL_SCANCODE_3 gives '1' + 2, which is '3'.
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9)
        return '1' + (scancode - SDL_SCANCODE_1);
    if (scancode == SDL_SCANCODE_0)
        return '0';
    if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12)
        return VK_F1 + (scancode - SDL_SCANCODE_F1);
    // The run starts at keypad 1, one above VK_NUMPAD0, hence the added 1: SDL_SCANCODE_KP_5 gives
    // VK_NUMPAD0 + 1 + 4, the code of keypad 5. Num Lock plays no part, since only the scancode is
    // known here.
    if (scancode >= SDL_SCANCODE_KP_1 && scancode <= SDL_SCANCODE_KP_9)
        return VK_NUMPAD0 + 1 + (scancode - SDL_SCANCODE_KP_1);
    if (scancode == SDL_SCANCODE_KP_0)
        return VK_NUMPAD0;
    for (const ScancodeKey& key : kNamedKeys)
    {
        if (key.scancode == scancode)
            return key.nVirtualKey;
    }
    return 0;
}
