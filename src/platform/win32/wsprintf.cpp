/*
 * Formats wide text in the way of the Windows wsprintf functions. wvsprintfW walks the format,
 * copies plain characters and has ParseConversion turn a '%' sequence into a Conversion, which
 * PutConversion dispatches on its type. The results gather in an Output of fixed size and reach
 * the caller's buffer in one copy at the end. The helpers share one argument list by pointer, so a
 * conversion must take exactly the argument its type and size call for, or the later ones go
 * astray.
 */
#include "platform/win32/wsprintf.h"

#include <cstdio>
#include <cstring>
#include <cwchar>

namespace {

struct Conversion
{
    bool bLeftAlign = false;
    bool bZeroPad = false;
    bool bAlternate = false;
    int nWidth = 0;
    // -1 means none was given; a '.' without digits means 0.
    int nPrecision = -1;
    int nLongs = 0;  // 'l' count: 0 int, 1 long, 2 long long
    bool bShort = false;
    // Stays 0 when the format ended before a type.
    wchar_t type = 0;
};

// Reads the flags, width, precision and size of one conversion after its '%'.
const wchar_t* ParseConversion(const wchar_t* p, Conversion* pConv)
{
    // A leading 0 is taken here as a flag, so "%08lX" yields zero padding, width 8, one 'l' and
    // type X.
    for (;; ++p)
    {
        if (*p == L'-')
            pConv->bLeftAlign = true;
        else if (*p == L'0')
            pConv->bZeroPad = true;
        else if (*p == L'#')
            pConv->bAlternate = true;
        else
            break;
    }
    while (*p >= L'0' && *p <= L'9')
        pConv->nWidth = pConv->nWidth * 10 + (*p++ - L'0');
    if (*p == L'.')
    {
        pConv->nPrecision = 0;
        for (++p; *p >= L'0' && *p <= L'9'; ++p)
            pConv->nPrecision = pConv->nPrecision * 10 + (*p - L'0');
    }
    for (;; ++p)
    {
        if (*p == L'l')
            ++pConv->nLongs;
        else if (*p == L'h')
            pConv->bShort = true;
        else
            break;
    }
    pConv->type = *p;
    // At the end of the format the terminator is not stepped over, so the caller's loop stops on
    // it.
    return *p ? p + 1 : p;
}

// The formatted text as it grows, in place: formatting takes nothing from the
// heap. It holds at most the longest output, which cuts the rest.
class Output
{
public:
    void Put(wchar_t c)
    {
        if (m_nLength < kLongest)
            m_text[m_nLength++] = c;
    }
    void PutRepeated(wchar_t c, int nCount)
    {
        for (; nCount > 0; --nCount)
            Put(c);
    }
    bool Full() const { return m_nLength >= kLongest; }
    int CopyTo(LPWSTR pBuffer) const
    {
        // The buffer must have room for m_nLength + 1 characters, at most WSPRINTF_MAX_CHARS.
        std::wmemcpy(pBuffer, m_text, m_nLength);
        pBuffer[m_nLength] = L'\0';
        return m_nLength;
    }

private:
    // One place is kept back for the terminator.
    static constexpr int kLongest = WSPRINTF_MAX_CHARS - 1;
    wchar_t m_text[WSPRINTF_MAX_CHARS];
    int m_nLength = 0;
};

// Narrow characters are widened one by one, as a cast widens them.
template <typename Char>
void PutText(Output& out, const Char* pText, size_t nLength)
{
    for (size_t i = 0; i < nLength; ++i)
        out.Put(static_cast<wchar_t>(pText[i]));
}

// Integers go through the C library's narrow formatter, which follows the
// same flag rules; only the characters are widened. A precision is passed only
// when one was given, since any precision turns zero padding off.
void PutInteger(Output& out, const Conversion& conv, va_list* pArgs)
{
    char narrowFormat[48];
    char precision[16] = "";
    if (conv.nPrecision >= 0)
        std::snprintf(precision, sizeof precision, ".%d", conv.nPrecision);
    // The size is always ll, since the value is widened below: "%08lX" becomes "%08llX". A width
    // of 0 is written too, and reads as a zero flag with no width, which pads nothing.
    std::snprintf(narrowFormat, sizeof narrowFormat, "%%%s%s%s%d%sll%c", conv.bLeftAlign ? "-" : "",
                  conv.bZeroPad ? "0" : "", conv.bAlternate ? "#" : "", conv.nWidth, precision,
                  static_cast<char>(conv.type));

    char text[128];
    if (conv.type == L'd' || conv.type == L'i')
    {
        // The argument is read with the type the caller passed, then widened.
        long long value = conv.nLongs >= 2 ? va_arg(*pArgs, long long)
                        : conv.nLongs == 1 ? va_arg(*pArgs, long)
                                           : va_arg(*pArgs, int);
        // A short arrives promoted to int and is cut back here: 40000 under %hd prints -25536.
        if (conv.bShort)
            value = static_cast<short>(value);
        std::snprintf(text, sizeof text, narrowFormat, value);
    }
    else
    {
        // Read as unsigned, so that -1 under %x widens to ffffffff and not to sixteen f's.
        unsigned long long value = conv.nLongs >= 2 ? va_arg(*pArgs, unsigned long long)
                                 : conv.nLongs == 1 ? va_arg(*pArgs, unsigned long)
                                                    : va_arg(*pArgs, unsigned int);
        if (conv.bShort)
            value = static_cast<unsigned short>(value);
        std::snprintf(text, sizeof text, narrowFormat, value);
    }
    PutText(out, text, std::strlen(text));
}

// The text cut at the precision and padded to the width.
template <typename Char>
void PutPadded(Output& out, const Char* pText, size_t nLength, const Conversion& conv)
{
    // "%-6.3s" with "abcdef" puts "abc" and three spaces.
    if (conv.nPrecision >= 0 && nLength > static_cast<size_t>(conv.nPrecision))
        nLength = static_cast<size_t>(conv.nPrecision);
    const int nPadding = nLength < static_cast<size_t>(conv.nWidth) ? conv.nWidth - static_cast<int>(nLength) : 0;
    const wchar_t padding = conv.bZeroPad && !conv.bLeftAlign ? L'0' : L' ';
    if (!conv.bLeftAlign)
        out.PutRepeated(padding, nPadding);
    PutText(out, pText, nLength);
    if (conv.bLeftAlign)
        out.PutRepeated(padding, nPadding);
}

void PutString(Output& out, const Conversion& conv, va_list* pArgs)
{
    const bool bNarrow = conv.bShort || conv.type == L'S';
    if (bNarrow)
    {
        const char* pText = va_arg(*pArgs, const char*);
        if (!pText)
            pText = "(null)";
        // The length is taken before the precision applies, so the text needs its terminator even
        // when a precision is given.
        PutPadded(out, pText, std::strlen(pText), conv);
        return;
    }
    const wchar_t* pText = va_arg(*pArgs, const wchar_t*);
    if (!pText)
        pText = L"(null)";
    PutPadded(out, pText, std::wcslen(pText), conv);
}

void PutConversion(Output& out, Conversion conv, va_list* pArgs)
{
    switch (conv.type)
    {
    case L'd':
    case L'i':
    case L'u':
    case L'x':
    case L'X': PutInteger(out, conv, pArgs); break;
    case L'p':
        conv.type = L'X';
        conv.nLongs = 2;
        // Sixteen digits on a 64-bit system, filled with leading zeros by the precision.
        conv.nPrecision = 2 * sizeof(void*);
        PutInteger(out, conv, pArgs);
        break;
    case L'c':
    case L'C':
    {
        // A precision of 0 would make PutPadded drop the character.
        conv.nPrecision = -1;
        const wchar_t c = static_cast<wchar_t>(va_arg(*pArgs, int));
        PutPadded(out, &c, 1, conv);
        break;
    }
    case L's':
    case L'S': PutString(out, conv, pArgs); break;
    default:
        // An unknown type is copied as it stands, as Windows does.
        out.Put(conv.type);
        break;
    }
}

}  // namespace

int wvsprintfW(LPWSTR pBuffer, LPCWSTR pFormat, va_list args)
{
    Output out;
    va_list argsCopy;
    // The copy leaves the caller's list alone, and its address can be passed on; a va_list
    // parameter may be an array turned pointer, whose address has another type.
    va_copy(argsCopy, args);
    for (const wchar_t* p = pFormat; *p && !out.Full();)
    {
        if (*p != L'%')
        {
            out.Put(*p++);
            continue;
        }
        if (p[1] == L'%')
        {
            out.Put(L'%');
            p += 2;
            continue;
        }
        Conversion conv;
        p = ParseConversion(p + 1, &conv);
        // A lone '%' at the end has no type and puts nothing: "100%" gives "100".
        if (conv.type)
            PutConversion(out, conv, &argsCopy);
    }
    va_end(argsCopy);
    return out.CopyTo(pBuffer);
}

int wsprintfW(LPWSTR pBuffer, LPCWSTR pFormat, ...)
{
    va_list args;
    va_start(args, pFormat);
    const int nWritten = wvsprintfW(pBuffer, pFormat, args);
    va_end(args);
    return nWritten;
}
