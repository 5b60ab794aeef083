#include "platform/win32/wsprintf.h"

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>

namespace {

struct Conversion
{
    bool bLeftAlign = false;
    bool bZeroPad = false;
    bool bAlternate = false;
    int nWidth = 0;
    int nPrecision = -1;
    int nLongs = 0;  // 'l' count: 0 int, 1 long, 2 long long
    bool bShort = false;
    wchar_t type = 0;
};

// Reads the flags, width, precision and size of one conversion after its '%'.
const wchar_t* ParseConversion(const wchar_t* p, Conversion* pConv)
{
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
    return *p ? p + 1 : p;
}

// Integers go through the C library's narrow formatter, which follows the
// same flag rules; only the characters are widened. A precision is passed only
// when one was given, since any precision turns zero padding off.
std::wstring FormatInteger(const Conversion& conv, va_list* pArgs)
{
    std::string narrowFormat = "%";
    if (conv.bLeftAlign)
        narrowFormat += '-';
    if (conv.bZeroPad)
        narrowFormat += '0';
    if (conv.bAlternate)
        narrowFormat += '#';
    narrowFormat += std::to_string(conv.nWidth);
    if (conv.nPrecision >= 0)
    {
        narrowFormat += '.';
        narrowFormat += std::to_string(conv.nPrecision);
    }
    narrowFormat += "ll";
    narrowFormat += static_cast<char>(conv.type);

    char text[128];
    if (conv.type == L'd' || conv.type == L'i')
    {
        long long value = conv.nLongs >= 2 ? va_arg(*pArgs, long long)
                        : conv.nLongs == 1 ? va_arg(*pArgs, long)
                                           : va_arg(*pArgs, int);
        if (conv.bShort)
            value = static_cast<short>(value);
        std::snprintf(text, sizeof text, narrowFormat.c_str(), value);
    }
    else
    {
        unsigned long long value = conv.nLongs >= 2 ? va_arg(*pArgs, unsigned long long)
                                 : conv.nLongs == 1 ? va_arg(*pArgs, unsigned long)
                                                    : va_arg(*pArgs, unsigned int);
        if (conv.bShort)
            value = static_cast<unsigned short>(value);
        std::snprintf(text, sizeof text, narrowFormat.c_str(), value);
    }
    return std::wstring(text, text + std::strlen(text));
}

std::wstring Pad(std::wstring text, const Conversion& conv)
{
    if (conv.nPrecision >= 0 && static_cast<int>(text.size()) > conv.nPrecision)
        text.resize(conv.nPrecision);
    if (static_cast<int>(text.size()) < conv.nWidth)
    {
        const std::wstring padding(conv.nWidth - text.size(), conv.bZeroPad && !conv.bLeftAlign ? L'0' : L' ');
        text = conv.bLeftAlign ? text + padding : padding + text;
    }
    return text;
}

std::wstring FormatString(const Conversion& conv, va_list* pArgs)
{
    const bool bNarrow = conv.bShort || conv.type == L'S';
    if (bNarrow)
    {
        const char* pText = va_arg(*pArgs, const char*);
        if (!pText)
            pText = "(null)";
        return Pad(std::wstring(pText, pText + std::strlen(pText)), conv);
    }
    const wchar_t* pText = va_arg(*pArgs, const wchar_t*);
    return Pad(pText ? pText : L"(null)", conv);
}

std::wstring FormatConversion(Conversion conv, va_list* pArgs)
{
    switch (conv.type)
    {
    case L'd':
    case L'i':
    case L'u':
    case L'x':
    case L'X': return FormatInteger(conv, pArgs);
    case L'p':
        conv.type = L'X';
        conv.nLongs = 2;
        conv.nPrecision = 2 * sizeof(void*);
        return FormatInteger(conv, pArgs);
    case L'c':
    case L'C': conv.nPrecision = -1; return Pad(std::wstring(1, static_cast<wchar_t>(va_arg(*pArgs, int))), conv);
    case L's':
    case L'S': return FormatString(conv, pArgs);
    default:
        // An unknown type is copied as it stands, as Windows does.
        return std::wstring(1, conv.type);
    }
}

}  // namespace

int wvsprintfW(LPWSTR pBuffer, LPCWSTR pFormat, va_list args)
{
    std::wstring out;
    va_list argsCopy;
    va_copy(argsCopy, args);
    for (const wchar_t* p = pFormat; *p && out.size() < WSPRINTF_MAX_CHARS;)
    {
        if (*p != L'%')
        {
            out += *p++;
            continue;
        }
        if (p[1] == L'%')
        {
            out += L'%';
            p += 2;
            continue;
        }
        Conversion conv;
        p = ParseConversion(p + 1, &conv);
        if (conv.type)
            out += FormatConversion(conv, &argsCopy);
    }
    va_end(argsCopy);

    if (out.size() > WSPRINTF_MAX_CHARS - 1)
        out.resize(WSPRINTF_MAX_CHARS - 1);
    std::wmemcpy(pBuffer, out.c_str(), out.size() + 1);
    return static_cast<int>(out.size());
}

int wsprintfW(LPWSTR pBuffer, LPCWSTR pFormat, ...)
{
    va_list args;
    va_start(args, pFormat);
    const int nWritten = wvsprintfW(pBuffer, pFormat, args);
    va_end(args);
    return nWritten;
}
