// MessageBoxW: a modal message box with an OK button, owned by a window: SDL's
// box, or where that cannot be shown (no helper program, no X core fonts) a
// window of our own with the text in the program's font. When neither can be
// shown (no display), or boxes are turned off (-headless, -noerrormsgboxes),
// the caption and text go to stderr as one line instead.
#pragma once

#include "platform/win32/win32_handles.h"
#include "platform/win32/win32_types.h"

constexpr UINT MB_OK = 0x00000000;
constexpr UINT MB_ICONERROR = 0x00000010;
constexpr UINT MB_ICONWARNING = 0x00000030;
constexpr int IDOK = 1;

// Always returns IDOK: the only button is OK.
int MessageBoxW(HWND hWnd, LPCWSTR pText, LPCWSTR pCaption, UINT uType);

// Sends every later box to stderr (true) or to the screen when possible.
void SetMessageBoxesToStderr(bool bToStderr);
bool AreMessageBoxesOnStderr();
