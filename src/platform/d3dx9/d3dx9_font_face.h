// One font face at one pixel size: found by fontconfig, opened and rendered by
// FreeType. Only the font's creation uses it; drawing reads the glyph atlas.
#pragma once

#include "platform/win32/win32_types.h"

#include <memory>
#include <string>
#include <vector>

// Sizes in whole pixels, as the layout places glyphs.
struct FontMetrics
{
    INT nCellHeight;  // ascent plus descent: the line height
    INT nAscent;      // from the top of a line to its baseline
};

// A glyph as FreeType renders it: grey levels, top row first.
struct RenderedGlyph
{
    INT nWidth;
    INT nHeight;
    INT nLeft;     // from the pen position to the bitmap's left edge
    INT nTop;      // from the baseline up to the bitmap's top edge
    INT nAdvance;  // pen movement to the next glyph
    std::vector<BYTE> alpha;
};

class FontFace
{
public:
    // nHeight as D3DXCreateFontW takes it: > 0 the cell height, < 0 minus the
    // em size (not 0). Writes one line to stderr and returns a failure when no font file
    // can be found or opened.
    static HRESULT Open(const std::string& family, UINT nWeight, bool bItalic, INT nHeight,
                        std::unique_ptr<FontFace>* pFace);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    const FontMetrics& Metrics() const { return m_Metrics; }
    // False when the face has no glyph for the character.
    bool Render(wchar_t ch, RenderedGlyph* pGlyph) const;

private:
    struct FreeType;
    explicit FontFace(std::unique_ptr<FreeType> pFreeType, const FontMetrics& metrics);

    std::unique_ptr<FreeType> m_pFreeType;
    FontMetrics m_Metrics;
};
