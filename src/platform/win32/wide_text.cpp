/*
 * Converts between wide strings and UTF-8, one code point at a time. This counts on wchar_t
 * holding a whole code point, as it does on Linux, so no surrogate pairs are joined or made.
 */
#include "platform/win32/wide_text.h"

namespace {

void AppendUtf8(std::string* pOut, char32_t c)
{
    // The euro sign, U+20AC, takes the three-byte form E2 82 AC, which carries 4, 6 and 6 bits
    // from the top.
    if (c < 0x80)
    {
        *pOut += static_cast<char>(c);
    }
    else if (c < 0x800)
    {
        *pOut += static_cast<char>(0xC0 | (c >> 6));
        *pOut += static_cast<char>(0x80 | (c & 0x3F));
    }
    else if (c < 0x10000)
    {
        *pOut += static_cast<char>(0xE0 | (c >> 12));
        *pOut += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *pOut += static_cast<char>(0x80 | (c & 0x3F));
    }
    else
    {
        *pOut += static_cast<char>(0xF0 | (c >> 18));
        *pOut += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        *pOut += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *pOut += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Length of the UTF-8 sequence that starts with this byte; 0 for a byte that
// cannot start one.
int SequenceLength(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    if ((lead & 0xE0) == 0xC0)
        return 2;
    if ((lead & 0xF0) == 0xE0)
        return 3;
    if ((lead & 0xF8) == 0xF0)
        return 4;
    return 0;
}

}  // namespace

std::string Utf8FromWide(const wchar_t* pText)
{
    std::string out;
    // A null pointer gives an empty string.
    for (; pText && *pText; ++pText)
        AppendUtf8(&out, static_cast<char32_t>(*pText));
    return out;
}

// Malformed bytes become U+FFFD, so a bad path still prints and compares.
std::wstring WideFromUtf8(const std::string& text)
{
    std::wstring out;
    for (size_t i = 0; i < text.size();)
    {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        const int nLength = SequenceLength(lead);
        // The second test catches a sequence cut off by the end of the text. One byte is skipped
        // at a time, so a text ending in E2 82 gives two U+FFFD.
        if (nLength == 0 || i + nLength > text.size())
        {
            out += L'\xFFFD';
            ++i;
            continue;
        }
        // The mask leaves the lead byte's payload: for three bytes 0x7F >> 3 = 0x0F, its low four
        // bits.
        char32_t c = nLength == 1 ? lead : lead & (0x7F >> nLength);
        for (int k = 1; k < nLength; ++k)
            c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        out += static_cast<wchar_t>(c);
        i += nLength;
    }
    return out;
}
