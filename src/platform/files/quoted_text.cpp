/*
 * Escapes bytes one at a time for a message, cutting the input first so that the limit counts
 * original bytes and no escape is split.
 */
#include "platform/files/quoted_text.h"

#include <cstdio>

namespace {
void AppendEscaped(unsigned char c, std::string* pOut)
{
    switch (c)
    {
    case '\n': *pOut += "\\n"; return;
    case '\r': *pOut += "\\r"; return;
    case '\t': *pOut += "\\t"; return;
    case '\\': *pOut += "\\\\"; return;
    default: break;
    }
    if (c < 0x20 || c == 0x7f)
    {
        // Four characters and the terminating null: byte 0x1b becomes \x1b.
        char hex[5];
        std::snprintf(hex, sizeof hex, "\\x%02x", c);
        *pOut += hex;
        return;
    }
    *pOut += static_cast<char>(c);
}
}  // namespace

std::string QuoteFileText(std::string_view text, size_t nMaxBytes)
{
    const bool bCut = text.size() > nMaxBytes;
    const std::string_view shown = bCut ? text.substr(0, nMaxBytes) : text;
    std::string quoted;
    // Room for unescaped text and the dots; escapes may grow it further.
    quoted.reserve(shown.size() + 3);
    for (const char c : shown)
        AppendEscaped(static_cast<unsigned char>(c), &quoted);
    if (bCut)
        quoted += "...";
    return quoted;
}
