/*
 * Compares the output of wsprintfW with literal strings, covering numbers, padding, wide and
 * narrow text, a null string and over-long output. Every case goes through Format, which also
 * checks the returned count.
 */
#include "platform/win32/wsprintf.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The count must equal the length up to the terminator, without the terminator itself.
template <typename... Args>
std::wstring Format(const wchar_t* pFormat, Args... args)
{
    wchar_t buffer[WSPRINTF_MAX_CHARS] = {};
    const int nWritten = wsprintfW(buffer, pFormat, args...);
    EXPECT_EQ(nWritten, static_cast<int>(std::wstring(buffer).size())) << "returned count of " << buffer;
    return buffer;
}

TEST(WsprintfWTest, FormatsAsTheWindowsFunction)
{
    EXPECT_EQ(Format(L"Alignment weight: %i", 12), L"Alignment weight: 12");
    EXPECT_EQ(Format(L"View Distance: %i", -50), L"View Distance: -50");
    EXPECT_EQ(Format(L"# of Agents: %d", 10000), L"# of Agents: 10000");
    EXPECT_EQ(Format(L"Polys: %d Draw Calls: %d", 480000, 3), L"Polys: 480000 Draw Calls: 3");
    // 4000000000 does not fit a signed int, so %u has to read it as unsigned.
    EXPECT_EQ(Format(L"%u %x %X %#x", 4000000000u, 255u, 255u, 16u), L"4000000000 ff FF 0x10");
    EXPECT_EQ(Format(L"[%5d|%-5d|%05d]", 42, 42, 42), L"[   42|42   |00042]");
    EXPECT_EQ(Format(L"%.3d", 7), L"007");
    // %hd keeps the low 16 bits: 70000 - 65536 = 4464.
    EXPECT_EQ(Format(L"%ld %hd", 123456789L, 70000), L"123456789 4464");
    EXPECT_EQ(Format(L"100%%"), L"100%");
    EXPECT_EQ(Format(L"%c%C", L'V', L'x'), L"Vx");
}

TEST(WsprintfWTest, TakesWideStringsForLowerCaseSAndNarrowForUpperCase)
{
    EXPECT_EQ(Format(L"%s and %S and %hs and %ls", L"wide", "narrow", "short", L"long"),
              L"wide and narrow and short and long");
    EXPECT_EQ(Format(L"[%6s|%-6s|%.2s]", L"ab", L"ab", L"abcdef"), L"[    ab|ab    |ab]");
    EXPECT_EQ(Format(L"%s", static_cast<const wchar_t*>(nullptr)), L"(null)");
}

TEST(WsprintfWTest, StopsAtTheWindowsLimitOf1024Characters)
{
    // Well over the limit, so the text must be cut, with one element of the buffer left for the
    // terminator.
    const std::wstring longText(3000, L'x');
    const std::wstring out = Format(L"%s", longText.c_str());
    EXPECT_EQ(out.size(), static_cast<size_t>(WSPRINTF_MAX_CHARS - 1));
}

}  // namespace
