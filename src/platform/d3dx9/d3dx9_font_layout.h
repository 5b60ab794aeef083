// Where each glyph of a DrawText call goes: lines split at '\n', placed across
// and down the rectangle by the format, cut at its edges unless DT_NOCLIP.
// Pure arithmetic on the atlas, so it is tested without a device.
#pragma once

#include "platform/d3dx9/d3dx9_font_atlas.h"
#include "platform/d3dx9/d3dx9_text_format.h"

#include <vector>

struct PlacedGlyph
{
    RECT source;  // the part of the atlas to draw
    LONG nX, nY;  // where its top-left corner goes on the screen
};

struct TextLayout
{
    std::vector<PlacedGlyph> glyphs;
    LONG nWidth = 0;   // of the widest line
    LONG nHeight = 0;  // of all lines
    LONG nTop = 0;     // of the first line, on the screen
};

// The width LayOutText gives the characters from pBegin to pEnd as one line.
LONG LineWidth(const GlyphAtlas& atlas, const wchar_t* pBegin, const wchar_t* pEnd);

// Fills *pLayout (its storage reused) for nCount characters of pText.
void LayOutText(const GlyphAtlas& atlas, const FontMetrics& metrics, const wchar_t* pText, size_t nCount,
                const RECT& rect, DWORD dwFormat, TextLayout* pLayout);
