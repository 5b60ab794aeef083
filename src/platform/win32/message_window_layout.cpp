/*
 * Sizes the message window from its text. The message is first broken to a width taken from the
 * screen, the broken lines are measured, and the window, text, strip and button rectangles follow
 * from that size. Breaking comes first because it decides both the widest line and the number of
 * lines.
 */
#include "platform/win32/message_window_layout.h"

#include "platform/d3dx9/d3dx9_font_layout.h"

#include <algorithm>

namespace {

constexpr LONG kMargin = 16;
// Lines longer than this are hard to read; the "Tried" list of paths breaks.
constexpr LONG kMostTextWidth = 640;
constexpr LONG kLeastTextWidth = 240;
constexpr LONG kButtonWidth = 88;
constexpr LONG kButtonHeight = 26;
constexpr LONG kStripHeight = kButtonHeight + 2 * 12;

// The end of the longest run from pBegin that fits nMaxWidth, at least one
// character, so that a character wider than the width still moves on.
const wchar_t* FittingEnd(const GlyphAtlas& atlas, const wchar_t* pBegin, const wchar_t* pEnd, LONG nMaxWidth)
{
    LONG nWidth = 0;
    for (const wchar_t* p = pBegin; p != pEnd; ++p)
    {
        nWidth += LineWidth(atlas, p, p + 1);
        // p is the first character that does not fit; if it is also the first of the line it is
        // taken anyway, or WrapLine would never advance.
        if (nWidth > nMaxWidth)
            return std::max(p, pBegin + 1);
    }
    return pEnd;
}

void WrapLine(const GlyphAtlas& atlas, const wchar_t* pBegin, const wchar_t* pEnd, LONG nMaxWidth,
              std::wstring* pWrapped)
{
    for (;;)
    {
        const wchar_t* pFit = FittingEnd(atlas, pBegin, pEnd, nMaxWidth);
        if (pFit == pEnd)
            break;
        // A space just past the fitting run breaks there as well as one inside it.
        const wchar_t* pBreak = pFit;
        // With "aaa bbb" and room for five characters, pFit is at index 5 and the search goes back
        // to the space at 3: "aaa" is written and the next line starts at 4.
        while (pBreak != pBegin && *pBreak != L' ')
            --pBreak;
        // There is no space to break at after the line's first character, so the word itself is
        // cut.
        if (pBreak == pBegin)
            pBreak = pFit;
        const wchar_t* pLineEnd = pBreak;
        while (pLineEnd != pBegin && pLineEnd[-1] == L' ')
            --pLineEnd;
        pWrapped->append(pBegin, pLineEnd);
        pWrapped->push_back(L'\n');
        pBegin = pBreak;
        while (pBegin != pEnd && *pBegin == L' ')
            ++pBegin;
    }
    pWrapped->append(pBegin, pEnd);
}

}  // namespace

std::wstring WrapText(const GlyphAtlas& atlas, const std::wstring& text, LONG nMaxWidth)
{
    std::wstring wrapped;
    size_t nLine = 0;
    for (;;)
    {
        const size_t nBreak = text.find(L'\n', nLine);
        const size_t nLineEnd = nBreak == std::wstring::npos ? text.size() : nBreak;
        WrapLine(atlas, text.data() + nLine, text.data() + nLineEnd, nMaxWidth, &wrapped);
        if (nBreak == std::wstring::npos)
            return wrapped;
        // The text's own breaks are kept, so an empty line stays empty.
        wrapped.push_back(L'\n');
        nLine = nBreak + 1;
    }
}

MessageWindowLayout LayOutMessageWindow(const GlyphAtlas& atlas, const FontMetrics& metrics, const std::wstring& text,
                                        LONG nScreenWidth, LONG nScreenHeight)
{
    MessageWindowLayout layout;
    // A 1024-pixel screen gives 992, cut to 640; a 100-pixel one gives 68, raised to the button's
    // 88.
    const LONG nMaxTextWidth = std::clamp(nScreenWidth - 2 * kMargin, kButtonWidth, kMostTextWidth);
    layout.lines = WrapText(atlas, text, nMaxTextWidth);

    TextLayout measured;
    const RECT unbounded = {0, 0, nMaxTextWidth, 0};
    LayOutText(atlas, metrics, layout.lines.data(), layout.lines.size(), unbounded, DT_CALCRECT, &measured);
    const LONG nTextWidth = std::max({measured.nWidth, kLeastTextWidth, kButtonWidth});
    layout.nWidth = nTextWidth + 2 * kMargin;
    // Text measuring 48 pixels makes 48 + 32 + 50 = 130; the strip's 50 remain even on a lower
    // screen.
    layout.nHeight = std::min(measured.nHeight + 2 * kMargin + kStripHeight, std::max(nScreenHeight, kStripHeight));

    const LONG nStripTop = layout.nHeight - kStripHeight;
    // The bottom is held at the top margin, so a very low window gets an empty rectangle, not an
    // inverted one.
    layout.textRect = {kMargin, kMargin, kMargin + nTextWidth, std::max(nStripTop - kMargin, LONG{kMargin})};
    layout.stripRect = {0, nStripTop, layout.nWidth, layout.nHeight};
    const LONG nButtonTop = nStripTop + (kStripHeight - kButtonHeight) / 2;
    layout.buttonRect = {layout.nWidth - kMargin - kButtonWidth, nButtonTop, layout.nWidth - kMargin,
                         nButtonTop + kButtonHeight};
    return layout;
}
