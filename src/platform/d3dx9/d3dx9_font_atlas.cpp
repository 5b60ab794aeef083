/*
 * Renders the characters a face offers and packs them in rows into one grey image, whose width
 * doubles until the image is no taller than wide. Packing fixes the positions first and the pixels
 * are copied afterwards, so retrying at another width costs no new rendering. Lookups then read
 * only the map of placed glyphs.
 */
#include "platform/d3dx9/d3dx9_font_atlas.h"

#include <algorithm>
#include <utility>

namespace {

// Glyphs sit this many pixels apart, so filtering never mixes two of them.
constexpr INT kGap = 1;

bool IsAtlasCharacter(wchar_t ch)
{
    return (ch >= 0x20 && ch <= 0x7E) || (ch >= 0xA0 && ch <= 0xFF);
}

// Rows of glyphs left to right, each row as tall as its tallest glyph. Returns
// the height used at this width.
INT PackShelves(const std::vector<std::pair<wchar_t, RenderedGlyph>>& rendered, INT nWidth,
                std::unordered_map<wchar_t, AtlasGlyph>* pPlaced)
{
    INT nX = kGap, nY = kGap, nRowHeight = 0;
    for (const auto& [ch, glyph] : rendered)
    {
        // Each glyph needs a gap on its right too. At width 64, glyphs 10 wide start at 1, 12, 23,
        // 34 and 45; the next would start at 56, and 56 + 10 + 1 = 67 exceeds 64, so it opens a
        // new row.
        if (nX + glyph.nWidth + kGap > nWidth)
        {
            nX = kGap;
            nY += nRowHeight + kGap;
            nRowHeight = 0;
        }
        (*pPlaced)[ch] = {nX, nY, glyph.nWidth, glyph.nHeight, glyph.nLeft, glyph.nTop, glyph.nAdvance};
        nX += glyph.nWidth + kGap;
        nRowHeight = std::max(nRowHeight, glyph.nHeight);
    }
    return nY + nRowHeight + kGap;
}

}  // namespace

GlyphAtlas::GlyphAtlas(const FontFace& face)
{
    std::vector<std::pair<wchar_t, RenderedGlyph>> rendered;
    for (wchar_t ch = 0x20; ch <= 0xFF; ++ch)
    {
        RenderedGlyph glyph;
        if (IsAtlasCharacter(ch) && face.Render(ch, &glyph))
            rendered.emplace_back(ch, std::move(glyph));
    }

    INT nWidth = 64;
    INT nHeight = PackShelves(rendered, nWidth, &m_Glyphs);
    while (nHeight > nWidth)
    {
        nWidth *= 2;
        m_Glyphs.clear();
        nHeight = PackShelves(rendered, nWidth, &m_Glyphs);
    }
    m_nWidth = static_cast<UINT>(nWidth);
    m_nHeight = static_cast<UINT>(nHeight);

    // Coverage starts at zero everywhere, so the gaps between glyphs stay transparent.
    m_Alpha.assign(static_cast<size_t>(nWidth) * nHeight, 0);
    for (const auto& [ch, glyph] : rendered)
    {
        const AtlasGlyph& placed = m_Glyphs[ch];
        for (INT y = 0; y < glyph.nHeight; ++y)
            std::copy_n(glyph.alpha.begin() + static_cast<ptrdiff_t>(y) * glyph.nWidth, glyph.nWidth,
                        m_Alpha.begin() + static_cast<ptrdiff_t>(placed.nY + y) * nWidth + placed.nX);
    }
}

const AtlasGlyph* GlyphAtlas::Find(wchar_t ch) const
{
    auto it = m_Glyphs.find(ch);
    if (it == m_Glyphs.end())
        it = m_Glyphs.find(L'?');
    return it == m_Glyphs.end() ? nullptr : &it->second;
}
