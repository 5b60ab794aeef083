/*
 * Cuts the text body into tokens on demand: a cursor and a line count are the whole reading
 * position, and no list of tokens is kept. Peek passes over blanks and comments and tells the kind
 * of the next token; Skip and the Take methods begin with Peek, then measure the token and move
 * the cursor past it. After the first failure Peek reports End for good, so loops built on it stop
 * and later calls take nothing.
 */
#include "platform/d3dx9/x_file_text.h"

#include "platform/files/quoted_text.h"

#include <charconv>
#include <cmath>

namespace {

// Characters that end a word: a name or a number runs until one of these.
bool EndsWord(char c)
{
    switch (c)
    {
    case ' ':
    case '\t':
    case '\r':
    case '\n':
    case '\f':
    case '\v':
    case ',':
    case ';':
    case '{':
    case '}':
    case '<':
    case '"':
    case '#':
    case '[':
    case ']':
    case '(':
    case ')': return true;
    default: return false;
    }
}

bool StartsNumber(char c)
{
    return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.';
}

std::string Quote(std::string_view word)
{
    return "'" + QuoteFileText(word) + "'";
}

}  // namespace

XTextTokens::XTextTokens(std::string_view text) : m_body(text)
{
}

void XTextTokens::SkipSpace()
{
    while (m_pos < m_body.size())
    {
        const char c = m_body[m_pos];
        const bool bComment = c == '#' || (c == '/' && m_pos + 1 < m_body.size() && m_body[m_pos + 1] == '/');
        if (bComment)
        {
            // Stops on the newline, not past it, so the next pass counts the line.
            while (m_pos < m_body.size() && m_body[m_pos] != '\n')
                ++m_pos;
            continue;
        }
        // Separators, brackets and parentheses pass as blanks: '[3]' gives the single Number 3.
        if (c == '\n')
            ++m_line;
        else if (!EndsWord(c) || c == '{' || c == '}' || c == '<' || c == '"')
            return;
        ++m_pos;
    }
}

XToken XTextTokens::Peek()
{
    SkipSpace();
    if (Failed() || m_pos >= m_body.size())
        return XToken::End;
    const char c = m_body[m_pos];
    switch (c)
    {
    case '{': return XToken::OpenBrace;
    case '}': return XToken::CloseBrace;
    case '<': return XToken::Guid;
    case '"': return XToken::String;
    default: break;
    }
    // The first character decides alone, so '1abc' or a lone '-' is a Number here and is refused
    // only when it is taken as a value.
    if (StartsNumber(c))
        return XToken::Number;
    size_t end = m_pos;
    while (end < m_body.size() && !EndsWord(m_body[end]))
        ++end;
    return m_body.substr(m_pos, end - m_pos) == "template" ? XToken::Template : XToken::Name;
}

size_t XTextTokens::TokenLength(XToken kind)
{
    if (kind == XToken::OpenBrace || kind == XToken::CloseBrace)
        return 1;
    if (kind == XToken::Guid || kind == XToken::String)
    {
        // A class id stays on its line; a string may span lines. Neither
        // search looks past the token's end, so reading stays linear in the text.
        const size_t close =
            kind == XToken::Guid ? m_body.find_first_of(">\n", m_pos + 1) : m_body.find('"', m_pos + 1);
        if (close == std::string_view::npos || m_body[close] == '\n')
        {
            Fail(kind == XToken::Guid ? "a '<' opens a class id that is never closed" : "a string is never closed");
            return 0;
        }
        // The length covers both delimiters: a two-letter string whose quote opens at 10 closes at
        // 13, so 13 + 1 - 10 = 4.
        return close + 1 - m_pos;
    }
    size_t end = m_pos;
    while (end < m_body.size() && !EndsWord(m_body[end]))
        ++end;
    return end - m_pos;
}

void XTextTokens::Skip()
{
    const XToken kind = Peek();
    if (kind == XToken::End)
        return;
    const size_t length = TokenLength(kind);
    if (length == 0)
        return;
    if (kind == XToken::Name)
        m_text.assign(m_body.substr(m_pos, length));
    else if (kind == XToken::String)
        m_text.assign(m_body.substr(m_pos + 1, length - 2));
    // A string may hold newlines; without this count later messages would name too early a line.
    for (size_t i = m_pos; i < m_pos + length; ++i)
    {
        if (m_body[i] == '\n')
            ++m_line;
    }
    m_pos += length;
}

void XTextTokens::SkipNumbers()
{
    while (Peek() == XToken::Number)
        Skip();
}

// Accepts a Name too, so that the callers can quote the wrong word in their message. A word holds
// no newline, so the line count needs no update.
std::string_view XTextTokens::TakeWord()
{
    const XToken kind = Peek();
    if (kind != XToken::Number && kind != XToken::Name)
    {
        Fail(kind == XToken::End ? "the file ends where a number belongs" : "a number is missing");
        return {};
    }
    const size_t length = TokenLength(kind);
    const std::string_view word = m_body.substr(m_pos, length);
    m_pos += length;
    return word;
}

bool XTextTokens::TakeInteger(uint32_t& value)
{
    const std::string_view word = TakeWord();
    if (Failed())
        return false;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    // The whole word must be used up: '3.0' stops at the point, '-1' has no unsigned reading and
    // '4294967296' overflows, so all three fail.
    if (error != std::errc() || end != word.data() + word.size())
    {
        Fail(Quote(word) + " is not a count or index (an unsigned 32-bit integer)");
        return false;
    }
    return true;
}

bool XTextTokens::TakeFloat(float& value)
{
    std::string_view word = TakeWord();
    if (Failed())
        return false;
    const std::string_view original = word;
    // from_chars takes no plus sign; exporters may write one.
    if (!word.empty() && word[0] == '+')
        word.remove_prefix(1);
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    // '1e99' is out of range for a float, while 'inf' parses without error and is caught by
    // isfinite.
    if (error == std::errc::result_out_of_range || (error == std::errc() && !std::isfinite(value)))
    {
        Fail(Quote(original) + " is not a finite number");
        return false;
    }
    if (error != std::errc() || end != word.data() + word.size())
    {
        Fail(Quote(original) + " is not a number");
        return false;
    }
    return true;
}

bool XTextTokens::CanHold(uint64_t count, bool) const
{
    // A number takes at least one character and a blank or separator after it.
    const uint64_t left = m_body.size() - m_pos;
    // The last number needs no separator, hence the + 1: with 7 bytes left, as in '1;2;3;4', (7 +
    // 1) / 2 = 4 numbers fit.
    return count <= (left + 1) / 2;
}

std::string XTextTokens::Where() const
{
    return "line " + std::to_string(m_line);
}
