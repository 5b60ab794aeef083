// The second help page, shown on H in place of the first: every key and mouse
// action of the program, one a line, bottom left.
#pragma once

#include "platform/win32/win32_types.h"

class CDXUTTextHelper;

// Lines of the page, its heading included.
constexpr int kKeyHelpLines = 23;

constexpr const WCHAR* kKeyHelpHeading = L"Keys and mouse:";
// The actions line up in a column right of the longest key name.
constexpr int kKeyHelpKeyX = 2;
constexpr int kKeyHelpActionX = 150;

struct KeyAction
{
    const WCHAR* szKey;
    const WCHAR* szAction;
};

// The page's lines under its heading, in their order.
extern const KeyAction kKeyActions[kKeyHelpLines - 1];

void DrawKeyHelp(CDXUTTextHelper& txtHelper, int nBackBufferHeight);
