/*
 * Checks how text from a file is quoted for a message: control bytes become escapes, and long text
 * is cut and marked with dots.
 */
#include "platform/files/quoted_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {
struct QuoteCase
{
    std::string text;
    size_t nMaxBytes;
    std::string expected;
};

TEST(QuoteFileText, EscapesControlBytesAndCutsLongText)
{
    // The limit counts bytes of the input, not of the result: four line breaks under a limit of 2
    // give two escapes and the dots.
    const QuoteCase cases[] = {
        {"Frame", 80, "Frame"},
        {"two\nlines\r", 80, "two\\nlines\\r"},
        {"\x1b[2Jclear", 80, "\\x1b[2Jclear"},
        {std::string("nul\0byte", 8), 80, "nul\\x00byte"},
        {"tab\there\x7f", 80, "tab\\there\\x7f"},
        {"back\\slash", 80, "back\\\\slash"},
        {"caf\xc3\xa9", 80, "caf\xc3\xa9"},
        {"abcdef", 6, "abcdef"},
        {"abcdefg", 6, "abcdef..."},
        {"\n\n\n\n", 2, "\\n\\n..."},
    };
    for (const QuoteCase& c : cases)
        EXPECT_EQ(QuoteFileText(c.text, c.nMaxBytes), c.expected) << c.text;
}

TEST(QuoteFileText, HugeTextGivesAShortMessage)
{
    const std::string huge(50u << 20, '\x1b');
    EXPECT_EQ(QuoteFileText(huge).size(), kMaxQuotedBytes * 4 + 3);
}
}  // namespace
