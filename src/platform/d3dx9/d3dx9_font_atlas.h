// The glyphs of one face and size packed into one grey image, rendered once
// when the font is made, so that drawing text only draws rectangles of it.
#pragma once

#include "platform/d3dx9/d3dx9_font_face.h"

#include <unordered_map>
#include <vector>

struct AtlasGlyph
{
    INT nX, nY;           // top-left corner in the atlas image
    INT nWidth, nHeight;  // 0 for a glyph without ink (a space)
    INT nLeft;            // from the pen position to the bitmap's left edge
    INT nTop;             // from the baseline up to the bitmap's top edge
    INT nAdvance;
};

class GlyphAtlas
{
public:
    // Renders printable ASCII and Latin-1 (what the face has of them) into a
    // square-ish power-of-two-wide image.
    explicit GlyphAtlas(const FontFace& face);

    // The glyph drawn for ch: its own, else '?', else null (draw nothing).
    const AtlasGlyph* Find(wchar_t ch) const;

    UINT Width() const { return m_nWidth; }
    UINT Height() const { return m_nHeight; }
    // Grey levels, Width() x Height(), top row first.
    const std::vector<BYTE>& Alpha() const { return m_Alpha; }

private:
    std::unordered_map<wchar_t, AtlasGlyph> m_Glyphs;
    UINT m_nWidth = 0;
    UINT m_nHeight = 0;
    std::vector<BYTE> m_Alpha;
};
