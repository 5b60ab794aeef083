#include "config/SettingsWords.h"

namespace {

// The bytes the "C" locale counts as white space, which split a stream into words.
bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Editors on Windows put the UTF-8 byte-order mark before the first word; it
// is no part of any key.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

class WordCursor
{
public:
    explicit WordCursor(std::string_view text) : m_Text(text)
    {
        if (m_Text.substr(0, kByteOrderMark.size()) == kByteOrderMark)
            m_nAt = kByteOrderMark.size();
    }

    // The next word, or an empty one at the end of the text.
    std::string_view Next()
    {
        while (m_nAt < m_Text.size() && IsSpace(m_Text[m_nAt]))
            ++m_nAt;
        m_nBegin = m_nAt;
        while (m_nAt < m_Text.size() && !IsSpace(m_Text[m_nAt]))
            ++m_nAt;
        return m_Text.substr(m_nBegin, m_nAt - m_nBegin);
    }

    size_t Begin() const { return m_nBegin; }
    size_t End() const { return m_nAt; }

private:
    std::string_view m_Text;
    size_t m_nAt = 0;
    size_t m_nBegin = 0;
};

// Skips the words of a comment whose opening "//" has been read.
bool SkipComment(WordCursor& words)
{
    for (int nRead = 0; nRead <= kMaxSettingsCommentWords; ++nRead)
    {
        const std::string_view word = words.Next();
        if (word.empty())
            return false;
        if (word == "//")
            return true;
    }
    return false;
}

}  // namespace

bool ForEachSettingsPair(std::string_view text, const std::function<void(const SettingsPair&)>& onPair)
{
    WordCursor words(text);
    for (std::string_view key = words.Next(); !key.empty(); key = words.Next())
    {
        if (key == "//")
        {
            if (!SkipComment(words))
                return false;
            continue;
        }
        const size_t nKeyEnd = words.End();
        const std::string_view value = words.Next();
        onPair({key, value, nKeyEnd, value.empty() ? nKeyEnd : words.Begin()});
    }
    return true;
}

std::string SettingsKey(std::string_view word)
{
    std::string key(word);
    for (char& c : key)
    {
        const unsigned char u = static_cast<unsigned char>(c);
        if (u >= 'A' && u <= 'Z')
            c = static_cast<char>(u - 'A' + 'a');
    }
    return key;
}
