// The message box's own window without a display: the message broken into
// lines that fit, a window that fits the screen, and a picture with every line
// of ink in the text's rectangle and the OK button under it.
#include "case_name.h"

#include "platform/d3dx9/d3dx9_font_layout.h"
#include "platform/win32/message_window_picture.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Empty lines in the middle are kept, so an index into the result is also the line's row in the
// window. Empty text gives no lines, and a final line break adds none.
std::vector<std::wstring> SplitLines(const std::wstring& text)
{
    std::vector<std::wstring> lines;
    std::wistringstream stream(text);
    for (std::wstring line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

// The window's font, as the program opens it, made once for all the tests.
struct WindowFont
{
    // The atlas is built from the face. Members are destroyed in reverse order, so declaring the
    // face first makes it outlive the atlas.
    std::unique_ptr<FontFace> pFace;
    std::unique_ptr<GlyphAtlas> pAtlas;

    WindowFont()
    {
        // If the font does not open, pAtlas stays null, which is what MessageWindowFont tests for.
        if (SUCCEEDED(FontFace::Open("Arial", 400, false, 16, &pFace)))
            pAtlas = std::make_unique<GlyphAtlas>(*pFace);
    }
};

// Deliberately not a gtest fixture: plain and parameterised fixtures both inherit it beside their
// own gtest base, which would otherwise give them two testing::Test bases.
class MessageWindowFont
{
protected:
    MessageWindowFont() : m_Font(Font())
    {
        if (!m_Font.pAtlas)
            ADD_FAILURE() << "no font for \"Arial\"";
    }

    static const WindowFont& Font()
    {
        // Built on the first call and kept until the program ends. gtest makes a new fixture
        // object for each test, and each holds just a reference to this one.
        static const WindowFont s_Font;
        return s_Font;
    }

    const GlyphAtlas& Atlas() const { return *m_Font.pAtlas; }
    const FontMetrics& Metrics() const { return m_Font.pFace->Metrics(); }
    // Widths come from the glyphs of the opened font, so the tests hold no pixel numbers that
    // would change with the font installed.
    LONG Width(const std::wstring& line) const { return LineWidth(Atlas(), line.data(), line.data() + line.size()); }

private:
    const WindowFont& m_Font;
};

struct WrapCase
{
    const char* szName;
    const wchar_t* szText;
    const wchar_t* szWidest;  // the longest line that fits: the wrapping width is its width
    const wchar_t* szWrapped;
};

// In CutsAWordWiderThanTheLine ten letters at a width of four give 4 + 4 + 2. In
// BreaksAtTheLastSpaceThatFits the width ends inside "gamma", so the break goes back to the space
// before it.
const WrapCase kWrapCases[] = {
    {"FitsAsItIs", L"Could not find Settings INI file.", L"Could not find Settings INI file.",
     L"Could not find Settings INI file."},
    {"BreaksAtASpaceRightAfterTheFit", L"alpha beta gamma", L"alpha beta", L"alpha beta\ngamma"},
    {"BreaksAtTheLastSpaceThatFits", L"alpha beta gamma", L"alpha beta ga", L"alpha beta\ngamma"},
    {"DropsTheSpacesAtABreak", L"alpha   beta", L"alpha ", L"alpha\nbeta"},
    {"CutsAWordWiderThanTheLine", L"mmmmmmmmmm", L"mmmm", L"mmmm\nmmmm\nmm"},
    {"WrapsEachLineAlone", L"one two\nthree four", L"three", L"one\ntwo\nthree\nfour"},
    {"KeepsEmptyLines", L"one\n\ntwo", L"one", L"one\n\ntwo"},
    {"BreaksAListOfPaths", L"Tried /a/settings.ini, /b/settings.ini", L"Tried /a/settings.ini,",
     L"Tried /a/settings.ini,\n/b/settings.ini"},
};

// gtest finds this by the argument's type and prints the case's name in place of the raw bytes of
// the struct.
void PrintTo(const WrapCase& wrapCase, std::ostream* pStream)
{
    *pStream << wrapCase.szName;
}

class WrapMessage : public MessageWindowFont, public testing::TestWithParam<WrapCase>
{
};

TEST_P(WrapMessage, BreaksLinesToFitTheWidth)
{
    const WrapCase& wrapCase = GetParam();
    // The limit is exactly the width of szWidest, so a line as wide as the limit must count as
    // fitting.
    const std::wstring wrapped = WrapText(Atlas(), wrapCase.szText, Width(wrapCase.szWidest));
    EXPECT_EQ(wrapped, wrapCase.szWrapped);
}

INSTANTIATE_TEST_SUITE_P(, WrapMessage, testing::ValuesIn(kWrapCases), CaseName());

// The text of a start-up error whose list of paths is far wider than a screen.
const std::wstring kLongMessage =
    L"Could not find Settings INI file. Must exit.\nTried /home/someone/a/rather/deep/folder/settings.ini, "
    L"/usr/games/settings.ini, /usr/settings.ini, /settings.ini, /usr/share/veloran/settings.ini";

struct ScreenCase
{
    const char* szName;
    LONG nWidth, nHeight;
};

// Narrow presses on the width, ShorterThanTheMessage on the height, where the window must still
// come out no taller than 90 pixels.
const ScreenCase kScreenCases[] = {
    {"Desktop", 1920, 1080},
    {"Narrow", 400, 600},
    {"ShorterThanTheMessage", 800, 90},
};

void PrintTo(const ScreenCase& screenCase, std::ostream* pStream)
{
    *pStream << screenCase.szName;
}

class MessageWindowOnScreen : public MessageWindowFont, public testing::TestWithParam<ScreenCase>
{
};

// Shared edges count as inside, so a rectangle is inside itself.
bool Inside(const RECT& inner, const RECT& outer)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

TEST_P(MessageWindowOnScreen, FitsTheScreenWithEveryLineInItsWidth)
{
    const ScreenCase& screen = GetParam();
    const MessageWindowLayout layout =
        LayOutMessageWindow(Atlas(), Metrics(), kLongMessage, screen.nWidth, screen.nHeight);
    EXPECT_LE(layout.nWidth, screen.nWidth);
    EXPECT_LE(layout.nHeight, screen.nHeight);
    const RECT window = {0, 0, layout.nWidth, layout.nHeight};
    EXPECT_TRUE(Inside(layout.textRect, window));
    EXPECT_TRUE(Inside(layout.buttonRect, layout.stripRect));
    EXPECT_TRUE(Inside(layout.stripRect, window));
    // A RECT's bottom is exclusive, so equal values mean that the text and the strip touch without
    // sharing a row.
    EXPECT_LE(layout.textRect.bottom, layout.stripRect.top);
    for (const std::wstring& line : SplitLines(layout.lines))
        EXPECT_LE(Width(line), layout.textRect.right - layout.textRect.left) << "cut off at the right";
}

INSTANTIATE_TEST_SUITE_P(, MessageWindowOnScreen, testing::ValuesIn(kScreenCases), CaseName());

class MessageWindowDrawing : public MessageWindowFont, public testing::Test
{
protected:
    // Looks at the lowest byte alone: 0xFF000000 is ink and 0xFFFFFFFF is not. The light rim of a
    // smoothed glyph falls on the side of the background.
    static bool IsInk(uint32_t pixel) { return (pixel & 0xFF) < 0x80; }

    // The right and bottom edges are left out, so rectangles that touch never count a pixel twice;
    // the sums in the test below depend on that.
    static int InkIn(const MessageWindowPicture& picture, const RECT& rect)
    {
        int nInk = 0;
        for (LONG y = rect.top; y < rect.bottom; ++y)
        {
            for (LONG x = rect.left; x < rect.right; ++x)
                nInk += IsInk(picture.pixels[static_cast<size_t>(y) * picture.nWidth + x]);
        }
        return nInk;
    }
};

TEST_F(MessageWindowDrawing, EveryLineShowsAndTheButtonSaysOK)
{
    const MessageWindowLayout layout = LayOutMessageWindow(Atlas(), Metrics(), kLongMessage, 800, 600);
    const MessageWindowPicture picture = DrawMessageWindow(layout, Atlas(), Metrics());
    ASSERT_EQ(picture.pixels.size(), static_cast<size_t>(layout.nWidth) * layout.nHeight);

    const std::vector<std::wstring> lines = SplitLines(layout.lines);
    // The message holds one line break, so two lines would mean that nothing was wrapped. The
    // third proves that the drawing is tested on wrapped text.
    ASSERT_GE(lines.size(), 3u) << "the list of paths is wider than the window";
    const LONG nLineHeight = Metrics().nCellHeight;
    int nTextInk = 0;
    for (size_t i = 0; i < lines.size(); ++i)
    {
        // Line i owns the nCellHeight rows that start i cell heights below the top of the text, so
        // the bands follow each other without gap or overlap.
        const LONG nTop = layout.textRect.top + static_cast<LONG>(i) * nLineHeight;
        const int nInk = InkIn(picture, {layout.textRect.left, nTop, layout.textRect.right, nTop + nLineHeight});
        EXPECT_GT(nInk, 0) << "line " << i << " shows nothing";
        nTextInk += nInk;
    }
    // The bands together can hold less ink than the whole rectangle, never more if they lie within
    // it; equality leaves no ink outside them.
    EXPECT_EQ(nTextInk, InkIn(picture, layout.textRect)) << "ink between or under the lines";

    // Inside the button's edge: its label, the only ink beside the message.
    const RECT button = layout.buttonRect;
    // One pixel is taken off each side to leave out the button's border.
    const int nButtonInk = InkIn(picture, {button.left + 1, button.top + 1, button.right - 1, button.bottom - 1});
    EXPECT_GT(nButtonInk, 0);
    // The total takes in the border that the count above left out, so the border must be lighter
    // than the ink threshold for the sums to agree.
    EXPECT_EQ(InkIn(picture, {0, 0, layout.nWidth, layout.nHeight}), nTextInk + nButtonInk)
        << "ink outside the text and the button";
}

}  // namespace
