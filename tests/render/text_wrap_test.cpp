// Where a long line of screen text breaks. A font of fixed advance, every
// character 10 pixels wide, makes each case's widths plain to read: a width of
// 100 holds ten characters.
#include "render/TextWrap.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>

namespace {

// Stands in for a real font, so the wrap can be tested with no device. It lives on the test's
// stack, so AddRef and Release keep no count.
class FixedAdvanceFont : public ID3DXFont
{
public:
    static constexpr int kAdvance = 10;

    INT DrawTextW(ID3DXSprite*, LPCWSTR pText, INT nCount, RECT* pRect, DWORD dwFormat, D3DCOLOR) override
    {
        EXPECT_TRUE(dwFormat & DT_CALCRECT) << "the wrap only measures";
        // A negative count means the text runs to its terminating null, as in ID3DXFont; otherwise
        // only the first nCount characters are measured.
        const std::wstring text = nCount < 0 ? std::wstring(pText) : std::wstring(pText, static_cast<size_t>(nCount));
        EXPECT_EQ(text.find(L'\n'), std::wstring::npos) << "a measured piece holds no line break";
        pRect->right = pRect->left + kAdvance * static_cast<LONG>(text.size());
        pRect->bottom = pRect->top + 15;
        return 15;
    }
    HRESULT OnLostDevice() override { return S_OK; }
    HRESULT OnResetDevice() override { return S_OK; }
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 1; }
};

struct WrapCase
{
    const char* szName;
    const wchar_t* szText;
    int nWidth;
    const wchar_t* szWrapped;
};

// In the third case "one two" takes 70 and "one two three" 130, so the space after "two" becomes
// the break; "three four" then fills the 100 exactly. In the long word's case the pieces are five
// characters each, and the leftover "p" shares its line with "qr" at 40.
const WrapCase kWrapCases[] = {
    {"fits whole", L"short line", 100, L"short line"},
    {"exactly the width stays", L"ten chars!", 100, L"ten chars!"},
    {"breaks at the last space that fits", L"one two three four", 100, L"one two\nthree four"},
    {"every line of a long text", L"aa bb cc dd ee ff gg", 50, L"aa bb\ncc dd\nee ff\ngg"},
    {"the text's own breaks stay", L"first line\none two three four", 100, L"first line\none two\nthree four"},
    {"a word wider than a line breaks within it", L"abcdefghijklmnop qr", 50, L"abcde\nfghij\nklmno\np qr"},
    {"an empty text", L"", 100, L""},
};

TEST(WrapText, BreaksAtSpacesToFitTheWidth)
{
    FixedAdvanceFont font;
    for (const WrapCase& c : kWrapCases)
    {
        wchar_t szOut[128];
        WrapText(&font, c.szText, c.nWidth, szOut, std::size(szOut));
        EXPECT_EQ(std::wstring(szOut), std::wstring(c.szWrapped)) << c.szName;
    }
}

TEST(WrapText, CutsWhatDoesNotFitTheBuffer)
{
    FixedAdvanceFont font;
    // Room for seven characters and the terminating null, which "one two" fills exactly; neither
    // the break after it nor "three" fits.
    wchar_t szOut[8];
    WrapText(&font, L"one two three", 70, szOut, std::size(szOut));
    EXPECT_EQ(std::wstring(szOut), L"one two");
}

}  // namespace
