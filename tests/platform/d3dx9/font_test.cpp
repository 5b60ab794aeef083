// The font's measurements and the glyph pixels it leaves, for the program's
// bold "Arial" of height 15.
#include "gl_device_fixture.h"
#include "platform/win32/wide_text.h"

#include <string>

namespace {

// Measures without drawing: DT_CALCRECT is added to every call, so the text's extent comes back
// through the rectangle. Each call also checks that the returned height agrees with that
// rectangle.
RECT Measure(ID3DXFont* pFont, const wchar_t* pText, DWORD dwFormat = 0)
{
    // The rectangle starts empty at (10, 20), away from the origin, so a result that lost its
    // starting point would show. Callers rely on the 20 when they check the top or subtract it.
    RECT rect = {10, 20, 10, 20};
    const INT nHeight = pFont->DrawTextW(nullptr, pText, -1, &rect, dwFormat | DT_CALCRECT, 0xFFFFFFFFu);
    EXPECT_EQ(nHeight, rect.bottom - rect.top) << "the returned height and the measured rectangle differ";
    return rect;
}

LONG Width(const RECT& rect)
{
    return rect.right - rect.left;
}

// Adds nothing to its base; it only gives these tests their suite name.
class Font : public TextDeviceTest
{
};

}  // namespace

TEST_F(Font, MeasuresFifteenPixelLinesAndAddsUpWidths)
{
    ID3DXFont* pFont = CreateArial();
    ASSERT_NE(pFont, nullptr);
    struct Case
    {
        const wchar_t* pText;
        DWORD dwFormat;
        LONG nLines;
    };
    // A newline counts only when text follows it: "A\n" is one line, 15 pixels, while "\n\nA" is
    // three, 45 pixels. DT_SINGLELINE keeps "A\nB" at one line, and empty text has no height at
    // all.
    const Case cases[] = {
        {L"Ag", 0, 1}, {L"A\nB", 0, 2}, {L"A\n", 0, 1}, {L"\n\nA", 0, 3}, {L"A\nB", DT_SINGLELINE, 1}, {L"", 0, 0},
    };
    for (const Case& c : cases)
    {
        const RECT rect = Measure(pFont, c.pText, c.dwFormat);
        EXPECT_EQ(rect.top, 20);
        EXPECT_EQ(rect.bottom - rect.top, 15 * c.nLines) << "text \"" << Utf8FromWide(c.pText) << "\"";
    }
    EXPECT_LT(Width(Measure(pFont, L"iiii")), Width(Measure(pFont, L"WWWW")));
    EXPECT_LT(Width(Measure(pFont, L"Hello")), Width(Measure(pFont, L"Hello, world")));
    // Widths must add up exactly wherever the string is cut, which kerning between e and n, or
    // rounding per string, would break.
    EXPECT_EQ(Width(Measure(pFont, L"Agents")), Width(Measure(pFont, L"Age")) + Width(Measure(pFont, L"nts")));
    EXPECT_EQ(Width(Measure(pFont, L"ab\nabcd")), Width(Measure(pFont, L"abcd"))) << "the widest line counts";

    // Same face and height as the bold font, so only the weight can account for the difference in
    // width.
    ID3DXFont* pNormal = nullptr;
    ASSERT_EQ(D3DXCreateFontW(m_pDevice, 15, 0, FW_NORMAL, 1, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                              DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, L"Arial", &pNormal),
              S_OK);
    EXPECT_LT(Width(Measure(pNormal, L"Agents")), Width(Measure(pFont, L"Agents"))) << "bold is wider";
    pNormal->Release();
    pFont->Release();
}

TEST_F(Font, InkLiesInItsLineBoxAndASecondLineRepeatsItLower)
{
    ID3DXFont* pFont = CreateArial();
    ASSERT_NE(pFont, nullptr);
    // The rectangle is empty, so DT_NOCLIP is what lets ink appear; only its top left corner
    // matters here.
    RECT rect = {10, 20, 10, 20};
    ASSERT_EQ(pFont->DrawTextW(nullptr, L"Hg", -1, &rect, DT_NOCLIP, 0xFFFFFF00u), 15);
    const Picture oneLine = Read();
    const RECT box = InkBox(oneLine, 0xFF000000u);
    const LONG nWidth = Width(Measure(pFont, L"Hg"));
    // The line box covers rows 20 to 34, with bottom and right exclusive as in the loop below.
    // Sideways, one pixel of slack on either side allows for glyph edges that spill over the
    // measured width.
    EXPECT_GE(box.top, 20) << "ink above the insertion point: " << box;
    EXPECT_LE(box.top, 24) << "the capital starts too low: " << box;
    EXPECT_LE(box.bottom, 35) << "ink below the line: " << box;
    EXPECT_GE(box.bottom, 31) << "the descender of g is missing: " << box;
    EXPECT_GE(box.left, 9);
    EXPECT_LE(box.right, 10 + nWidth + 1);
    EXPECT_GE(box.right - box.left, nWidth - 3) << box;
    bool bFullColour = false;
    for (LONG y = box.top; y < box.bottom; ++y)
        for (LONG x = box.left; x < box.right; ++x)
        {
            const Rgba pixel = oneLine.At(x, y);
            // White-to-black blending at glyph edges scales red and green alike, so partly covered
            // pixels stay yellow, only darker.
            EXPECT_EQ(pixel[0], pixel[1]) << "yellow text has equal red and green";
            EXPECT_EQ(pixel[2], 0) << "yellow text has no blue";
            bFullColour = bFullColour || pixel[0] == 255;
        }
    EXPECT_TRUE(bFullColour) << "the stems of a bold H are fully covered";

    ClearTo(0xFF000000u);
    rect = {10, 20, 10, 20};
    ASSERT_EQ(pFont->DrawTextW(nullptr, L"Hg\nHg", -1, &rect, DT_NOCLIP, 0xFFFFFF00u), 30);
    const Picture twoLines = Read();
    for (LONG y = 0; y < static_cast<LONG>(kHeight); ++y)
        for (LONG x = 0; x < static_cast<LONG>(kWidth); ++x)
        {
            // Row 35 is the first of the second line and must match row 20 of the single line, row
            // 36 row 21, and so on. Rows above 35 must be unchanged, which holds only because the
            // first line's ink was shown to end by row 35.
            const Rgba expected = y >= 35 ? oneLine.At(x, y - 15) : oneLine.At(x, y);
            ASSERT_EQ(twoLines.At(x, y), expected) << "pixel " << x << ", " << y;
        }
    pFont->Release();
}

TEST_F(Font, PlacesAndCutsTextByFormat)
{
    ID3DXFont* pFont = CreateArial();
    ASSERT_NE(pFont, nullptr);
    const RECT whole = {0, 0, static_cast<LONG>(kWidth), static_cast<LONG>(kHeight)};
    RECT rect = whole;
    // The returned height reaches from the rectangle's top to the bottom of the centred line: for
    // a height of 64 that is 24 rows above plus 15 of text, 39, which is also (64 + 15) / 2.
    EXPECT_EQ(pFont->DrawTextW(nullptr, L"OK", -1, &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE, 0xFFFFFFFFu),
              (kHeight + 15) / 2);
    RECT box = InkBox(Read(), 0xFF000000u);
    EXPECT_NEAR((box.left + box.right) / 2.0, kWidth / 2.0, 1.5) << box;
    // The tolerance is wider than the horizontal one because the line box is centred, not the ink:
    // "OK" has no descender and sits off the middle of its box.
    EXPECT_NEAR((box.top + box.bottom) / 2.0, kHeight / 2.0, 3.0) << box;

    ClearTo(0xFF000000u);
    rect = whole;
    // DT_BOTTOM comes without DT_SINGLELINE here, and the line must still end up at the bottom of
    // the rectangle.
    pFont->DrawTextW(nullptr, L"OK", -1, &rect, DT_RIGHT | DT_BOTTOM, 0xFFFFFFFFu);
    box = InkBox(Read(), 0xFF000000u);
    EXPECT_GE(box.right, static_cast<LONG>(kWidth) - 2) << box;
    EXPECT_LE(box.bottom, static_cast<LONG>(kHeight)) << box;
    EXPECT_GE(box.top, static_cast<LONG>(kHeight) - 15) << box;

    ClearTo(0xFF000000u);
    // Only 20 by 6 pixels: narrower than six capitals and lower than a 15-pixel line, so the text
    // must be cut on the right and at the bottom.
    const RECT clip = {20, 24, 40, 30};
    rect = clip;
    pFont->DrawTextW(nullptr, L"WWWWWW", -1, &rect, DT_LEFT, 0xFFFFFFFFu);
    box = InkBox(Read(), 0xFF000000u);
    EXPECT_TRUE(box.left >= clip.left && box.top >= clip.top && box.right <= clip.right && box.bottom <= clip.bottom)
        << "ink " << box << " outside the clip rectangle " << clip;
    EXPECT_GT(box.right, box.left) << "nothing drawn inside the clip rectangle";
    pFont->Release();
}

TEST_F(Font, CharactersOutsideTheAtlasDrawAsQuestionMarks)
{
    ID3DXFont* pFont = CreateArial();
    ASSERT_NE(pFont, nullptr);
    // Each call clears first and draws from the same point, so two pictures are equal exactly when
    // the two strings leave the same pixels.
    auto draw = [&](const wchar_t* pText) {
        ClearTo(0xFF000000u);
        RECT rect = {4, 4, 4, 4};
        pFont->DrawTextW(nullptr, pText, -1, &rect, DT_NOCLIP, 0xFFFFFFFFu);
        return Read();
    };
    EXPECT_EQ(draw(L"a\u4E2Db"), draw(L"a?b"));
    // Were this character outside the atlas, it would be drawn as a question mark and the two
    // pictures would match.
    EXPECT_FALSE(draw(L"\u00E9") == draw(L"?")) << "Latin-1 has glyphs of its own";
    EXPECT_EQ(draw(L"ab"), draw(L"a\tb")) << "control characters take no room";
    pFont->Release();
}

TEST_F(Font, CreationSubstitutesUnknownFacesAndRejectsBadSizes)
{
    struct Case
    {
        const wchar_t* pFace;
        INT nHeight;
        UINT nWidth;
        HRESULT expected;
        LONG nLineHeight;
    };
    // A positive height is that of the whole line; a negative one is the character height without
    // internal leading, so -13 gives a 15-pixel line. An unknown face still succeeds, while a
    // height of zero or an explicit width is refused.
    const Case cases[] = {
        {L"Arial", 15, 0, S_OK, 15},
        {L"Arial", 24, 0, S_OK, 24},
        {L"No Such Face Anywhere", 15, 0, S_OK, 15},
        {L"Arial", -13, 0, S_OK, 15},
        {L"Arial", 0, 0, D3DERR_INVALIDCALL, 0},
        {L"Arial", 15, 8, D3DERR_INVALIDCALL, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << Utf8FromWide(c.pFace) << " height " << c.nHeight << " width " << c.nWidth);
        ID3DXFont* pFont = nullptr;
        ASSERT_EQ(D3DXCreateFontW(m_pDevice, c.nHeight, c.nWidth, FW_BOLD, 1, FALSE, DEFAULT_CHARSET,
                                  OUT_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, c.pFace, &pFont),
                  c.expected);
        // A refused creation must leave the pointer null, and there is no font to measure, so the
        // row's line height goes unused.
        if (FAILED(c.expected))
        {
            EXPECT_EQ(pFont, nullptr);
            continue;
        }
        ASSERT_NE(pFont, nullptr);
        // Measure starts its rectangle at row 20, so the bottom less 20 is the line height.
        EXPECT_EQ(Measure(pFont, L"Hg").bottom - 20, c.nLineHeight);
        ClearTo(0xFF000000u);
        RECT rect = {4, 4, 4, 4};
        pFont->DrawTextW(nullptr, L"Hg", -1, &rect, DT_NOCLIP, 0xFFFFFFFFu);
        EXPECT_GT(InkBox(Read(), 0xFF000000u).right, 4) << "the font draws nothing";
        pFont->Release();
    }
}
