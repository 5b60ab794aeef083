// Where the parts of the message box's own window go: the message broken into
// lines that fit the screen, the window's size, the text's rectangle and the
// OK button's. Arithmetic on the glyph atlas alone, tested without a display.
#pragma once

#include "platform/d3dx9/d3dx9_font_atlas.h"
#include "platform/win32/win32_types.h"

#include <string>

struct MessageWindowLayout
{
    std::wstring lines;  // the message with a '\n' at every break
    LONG nWidth = 0;
    LONG nHeight = 0;
    RECT textRect = {};
    RECT stripRect = {};  // the bottom of the window, where the button sits
    RECT buttonRect = {};
};

// Breaks every line of the text wider than nMaxWidth: after its last space that
// fits (the spaces at the break dropped), or inside a word wider than nMaxWidth
// itself, so that nothing is cut off at the right.
std::wstring WrapText(const GlyphAtlas& atlas, const std::wstring& text, LONG nMaxWidth);

// The window for the text on a screen of nScreenWidth x nScreenHeight: as
// wide as the widest line (within a reading width and the screen), as tall as
// the lines and the button's strip, never taller than the screen (the last
// lines are cut instead).
MessageWindowLayout LayOutMessageWindow(const GlyphAtlas& atlas, const FontMetrics& metrics, const std::wstring& text,
                                        LONG nScreenWidth, LONG nScreenHeight);
