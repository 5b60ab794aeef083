/*
 * Places text in two passes over its lines: the first measures the widest line and counts the
 * lines, which settles the block's height and top, and the second walks a pen along each line to
 * position, clip and collect the glyphs. Both passes split lines and pick glyphs by the same
 * rules, so measured and drawn widths agree. Screen coordinates grow downwards, while a glyph's
 * top is measured up from the baseline.
 */
#include "platform/d3dx9/d3dx9_font_layout.h"

#include <algorithm>

namespace {

// Control characters other than the line break take no room and draw nothing.
bool TakesRoom(wchar_t ch)
{
    return ch >= 0x20;
}

// Calls visit(begin, end) for each line. A final '\n' ends the last line and
// starts no empty one after it.
template <class Visit>
void ForEachLine(const wchar_t* pText, size_t nCount, bool bSingleLine, Visit visit)
{
    const wchar_t* pLine = pText;
    const wchar_t* pEnd = pText + nCount;
    for (const wchar_t* p = pText; p != pEnd; ++p)
    {
        if (*p == L'\n' && !bSingleLine)
        {
            visit(pLine, p);
            pLine = p + 1;
        }
    }
    // Text left after the last break is a line of its own, so "a\n\nb" has three lines, "a\n" has
    // one and empty text has none.
    if (pLine != pEnd)
        visit(pLine, pEnd);
}

// Cuts the glyph to the rectangle; false when nothing of it is left.
bool ClipToRect(const RECT& rect, PlacedGlyph* pGlyph)
{
    const LONG nWidth = pGlyph->source.right - pGlyph->source.left;
    const LONG nHeight = pGlyph->source.bottom - pGlyph->source.top;
    const LONG nLeft = std::max(pGlyph->nX, rect.left), nRight = std::min(pGlyph->nX + nWidth, rect.right);
    const LONG nTop = std::max(pGlyph->nY, rect.top), nBottom = std::min(pGlyph->nY + nHeight, rect.bottom);
    if (nLeft >= nRight || nTop >= nBottom)
        return false;
    // The source loses as much as the screen area does. A glyph 10 wide at x 95 with source left
    // 40, against a right edge of 100, keeps source 40 to 45. The old nX and nY are needed here,
    // so they are updated afterwards.
    pGlyph->source = {pGlyph->source.left + (nLeft - pGlyph->nX), pGlyph->source.top + (nTop - pGlyph->nY),
                      pGlyph->source.left + (nRight - pGlyph->nX), pGlyph->source.top + (nBottom - pGlyph->nY)};
    pGlyph->nX = nLeft;
    pGlyph->nY = nTop;
    return true;
}

LONG LineLeft(const RECT& rect, DWORD dwFormat, LONG nLineWidth)
{
    // DT_CENTER wins if DT_RIGHT is set too. A line wider than the rectangle overhangs both sides:
    // 120 in a rectangle from 0 to 100 starts at -10.
    if (dwFormat & DT_CENTER)
        return rect.left + (rect.right - rect.left - nLineWidth) / 2;
    if (dwFormat & DT_RIGHT)
        return rect.right - nLineWidth;
    return rect.left;
}

LONG BlockTop(const RECT& rect, DWORD dwFormat, LONG nBlockHeight)
{
    if (dwFormat & DT_VCENTER)
        return rect.top + (rect.bottom - rect.top - nBlockHeight) / 2;
    if (dwFormat & DT_BOTTOM)
        return rect.bottom - nBlockHeight;
    return rect.top;
}

}  // namespace

LONG LineWidth(const GlyphAtlas& atlas, const wchar_t* pBegin, const wchar_t* pEnd)
{
    LONG nWidth = 0;
    for (const wchar_t* p = pBegin; p != pEnd; ++p)
    {
        const AtlasGlyph* pGlyph = TakesRoom(*p) ? atlas.Find(*p) : nullptr;
        if (pGlyph)
            nWidth += pGlyph->nAdvance;
    }
    return nWidth;
}

void LayOutText(const GlyphAtlas& atlas, const FontMetrics& metrics, const wchar_t* pText, size_t nCount,
                const RECT& rect, DWORD dwFormat, TextLayout* pLayout)
{
    const bool bSingleLine = (dwFormat & DT_SINGLELINE) != 0;
    LONG nLines = 0;
    pLayout->glyphs.clear();
    pLayout->nWidth = 0;
    ForEachLine(pText, nCount, bSingleLine, [&](const wchar_t* pBegin, const wchar_t* pEnd) {
        pLayout->nWidth = std::max(pLayout->nWidth, LineWidth(atlas, pBegin, pEnd));
        ++nLines;
    });
    pLayout->nHeight = nLines * metrics.nCellHeight;
    pLayout->nTop = BlockTop(rect, dwFormat, pLayout->nHeight);
    // Measuring needs no positions, so the glyph list stays empty.
    if (dwFormat & DT_CALCRECT)
        return;

    LONG nBaseline = pLayout->nTop + metrics.nAscent;
    ForEachLine(pText, nCount, bSingleLine, [&](const wchar_t* pBegin, const wchar_t* pEnd) {
        LONG nPen = LineLeft(rect, dwFormat, LineWidth(atlas, pBegin, pEnd));
        for (const wchar_t* p = pBegin; p != pEnd; ++p)
        {
            const AtlasGlyph* pGlyph = TakesRoom(*p) ? atlas.Find(*p) : nullptr;
            if (!pGlyph)
                continue;
            PlacedGlyph placed = {{pGlyph->nX, pGlyph->nY, pGlyph->nX + pGlyph->nWidth, pGlyph->nY + pGlyph->nHeight},
                                  nPen + pGlyph->nLeft,
                                  nBaseline - pGlyph->nTop};
            // The pen moves before inkless glyphs are skipped, since a space still takes up room.
            nPen += pGlyph->nAdvance;
            if (pGlyph->nWidth == 0 || pGlyph->nHeight == 0)
                continue;
            if ((dwFormat & DT_NOCLIP) || ClipToRect(rect, &placed))
                pLayout->glyphs.push_back(placed);
        }
        nBaseline += metrics.nCellHeight;
    });
}
