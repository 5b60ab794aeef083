// CDXUTTextHelper: one line height per draw, and formatting with the Windows
// meaning of the wide format.
#include "gl_device_fixture.h"
#include "platform/dxut/dxut_text_helper.h"
#include "platform/win32/wide_text.h"

#include <algorithm>
#include <functional>

namespace {

// Adds nothing to TextDeviceTest; it only gives these tests a suite name of their own.
class TextHelper : public TextDeviceTest
{
};

}  // namespace

TEST_F(TextHelper, MovesOneLineHeightPerDrawWhateverTheLineBreaks)
{
    ID3DXFont* pFont = CreateArial();
    ASSERT_NE(pFont, nullptr);
    ID3DXSprite* pSprite = nullptr;
    ASSERT_EQ(D3DXCreateSprite(m_pDevice, &pSprite), S_OK);
    {
        // With a line height of 15 and a start at y = 20, the three draws must begin at 20, 35 and
        // 50. The first text holds a line break yet still counts as one step, so the second draw
        // lands on its second line.
        CDXUTTextHelper helper(pFont, pSprite, 15);
        ASSERT_EQ(helper.Begin(), S_OK);
        helper.SetInsertionPos(2, 20);
        // Each draw has a pure primary colour, so rows that overlap can still be told apart by
        // channel.
        helper.SetForegroundColor(D3DXCOLOR(1, 0, 0, 1));
        ASSERT_EQ(helper.DrawTextLine(L"Hg\nHg"), S_OK);
        helper.SetForegroundColor(D3DXCOLOR(0, 1, 0, 1));
        ASSERT_EQ(helper.DrawTextLine(L"ii"), S_OK);
        helper.SetForegroundColor(D3DXCOLOR(0, 0, 1, 1));
        ASSERT_EQ(helper.DrawFormattedTextLine(L"%d", 7), S_OK);
        ASSERT_EQ(helper.End(), S_OK);
    }
    const Picture picture = Read();
    // Each colour's rows: red on two lines from y = 20, green and blue one line each.
    const LONG nTop[3] = {20, 35, 50};
    // Exclusive ends: red covers two lines, 20 + 2 * 15 = 50; green ends at 35 + 15 = 50 and blue
    // at 50 + 15 = 65.
    const LONG nBottom[3] = {50, 50, 65};
    for (int channel = 0; channel < 3; ++channel)
    {
        // A channel without any ink keeps nLast at -1 and fails the last check below.
        LONG nFirst = kHeight, nLast = -1;
        for (LONG y = 0; y < static_cast<LONG>(kHeight); ++y)
            for (LONG x = 0; x < static_cast<LONG>(kWidth); ++x)
                if (picture.At(x, y)[channel] > 0)
                {
                    nFirst = std::min(nFirst, y);
                    nLast = std::max(nLast, y);
                }
        SCOPED_TRACE(testing::Message() << "channel " << channel);
        EXPECT_GE(nFirst, nTop[channel]);
        // Glyphs do not fill their line to the edge, hence the few rows of slack: red may start at
        // 20 to 24 and end at 45 to 49. Had the line break moved the position too, green would
        // start at 50 or lower and miss its range of 35 to 39.
        EXPECT_LE(nFirst, nTop[channel] + 4);
        EXPECT_LT(nLast, nBottom[channel]);
        EXPECT_GE(nLast, nBottom[channel] - 5);
    }
    pSprite->Release();
    pFont->Release();
}

TEST_F(TextHelper, FormattedLinesDrawAsTheirExpansion)
{
    ID3DXFont* pFont = CreateArial();
    ASSERT_NE(pFont, nullptr);
    struct Case
    {
        const wchar_t* pExpected;
        std::function<void(CDXUTTextHelper&)> drawFormatted;
    };
    // The cases pin %s as wide and %S as narrow, rounding (12.3456 to 12.35), the doubled percent
    // sign and padding (7 in three columns).
    const Case cases[] = {
        {L"# of Agents: 1000", [](CDXUTTextHelper& h) { h.DrawFormattedTextLine(L"# of Agents: %d", 1000); }},
        {L"Polys: 48000 Draw Calls: 3",
         [](CDXUTTextHelper& h) { h.DrawFormattedTextLine(L"Polys: %d Draw Calls: %d", 48000, 3); }},
        {L"wide HAL, narrow D16",
         [](CDXUTTextHelper& h) { h.DrawFormattedTextLine(L"wide %s, narrow %S", L"HAL", "D16"); }},
        {L"12.35 fps 100%", [](CDXUTTextHelper& h) { h.DrawFormattedTextLine(L"%.2f fps %d%%", 12.3456, 100); }},
        {L"[  7|x]", [](CDXUTTextHelper& h) { h.DrawFormattedTextLine(L"[%3d|%c]", 7, L'x'); }},
    };
    // Every picture starts from a cleared target with a fresh helper at the same position, so two
    // pictures can differ only by the text drawn.
    auto render = [&](const std::function<void(CDXUTTextHelper&)>& draw) {
        ClearTo(0xFF000000u);
        CDXUTTextHelper helper(pFont, nullptr, 15);
        helper.SetInsertionPos(2, 20);
        draw(helper);
        return Read();
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(Utf8FromWide(c.pExpected));
        // The reference is the finished text drawn by the same helper, so the test needs no stored
        // image and does not depend on how the font renders.
        const Picture expected = render([&](CDXUTTextHelper& h) { h.DrawTextLine(c.pExpected); });
        EXPECT_TRUE(render(c.drawFormatted) == expected);
    }
    pFont->Release();
}
