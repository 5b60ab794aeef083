// Setting values in a settings text: the values land where the reader takes
// them, and every byte that is not a value set stays as it was.
#include "config/SettingsRewrite.h"

#include "config/SettingsWords.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

// The pairs as the reader takes them, keys in lower case, the last one winning.
std::map<std::string, std::string> PairsOf(const std::string& text)
{
    std::map<std::string, std::string> pairs;
    ForEachSettingsPair(text,
                        [&](const SettingsPair& pair) { pairs[SettingsKey(pair.key)] = std::string(pair.value); });
    return pairs;
}

std::string Words(int n)
{
    std::string text;
    for (int i = 0; i < n; ++i)
        text += "w ";
    return text;
}

TEST(SettingsRewrite, SetsValuesAndKeepsEverythingElse)
{
    struct Case
    {
        const char* szName;
        std::string text;
        SettingsValues values;
        std::string expected;
    };
    const Case cases[] = {
        {"value replaced in place", "NumAgents 50\nMaxSpeed 20\n", {{"MaxSpeed", "35"}}, "NumAgents 50\nMaxSpeed 35\n"},
        {"key in any case keeps its spelling",
         "maxSPEED\t20  // note //\n",
         {{"MaxSpeed", "35"}},
         "maxSPEED\t35  // note //\n"},
        {"comments and blank lines kept",
         "// MaxSpeed 1 in a comment //\n\nNumAgents 50\n\n// end //\n",
         {{"MaxSpeed", "35"}},
         "// MaxSpeed 1 in a comment //\n\nNumAgents 50\n\n// end //\nMaxSpeed 35\n"},
        {"absent keys added in order",
         "NumAgents 50\n",
         {{"ViewDistance", "70"}, {"GoalWeight", "0.7"}},
         "NumAgents 50\nViewDistance 70\nGoalWeight 0.7\n"},
        {"no final line break", "NumAgents 50", {{"MaxSpeed", "35"}}, "NumAgents 50\nMaxSpeed 35\n"},
        {"Windows line ends",
         "NumAgents 50\r\nMaxSpeed 2\r\n",
         {{"MaxSpeed", "35"}, {"GoalWeight", "1"}},
         "NumAgents 50\r\nMaxSpeed 35\r\nGoalWeight 1\r\n"},
        {"every repeat of a key",
         "MaxSpeed 1 NumAgents 5 maxspeed 2",
         {{"MaxSpeed", "35"}},
         "MaxSpeed 35 NumAgents 5 maxspeed 35"},
        {"key without value at the end", "NumAgents 5 MaxSpeed", {{"MaxSpeed", "35"}}, "NumAgents 5 MaxSpeed 35"},
        {"a value of // is a value", "MaxSpeed // NumAgents 5", {{"MaxSpeed", "35"}}, "MaxSpeed 35 NumAgents 5"},
        {"a key's name as a value stays",
         "Label MaxSpeed NumAgents 5",
         {{"MaxSpeed", "35"}},
         "Label MaxSpeed NumAgents 5\nMaxSpeed 35\n"},
        {"empty file", "", {{"MaxSpeed", "35"}}, "MaxSpeed 35\n"},
        {"byte-order mark and odd bytes kept",
         "\xEF\xBB\xBFNumAgents 5 \xC9x 1\n",
         {{"MaxSpeed", "35"}},
         "\xEF\xBB\xBFNumAgents 5 \xC9x 1\nMaxSpeed 35\n"},
        {"comment of 1024 words",
         "// " + Words(1024) + "//\n",
         {{"MaxSpeed", "35"}},
         "// " + Words(1024) + "//\nMaxSpeed 35\n"},
    };
    for (const Case& c : cases)
    {
        const std::optional<std::string> result = SetSettingsValues(c.text, c.values);
        ASSERT_TRUE(result.has_value()) << c.szName;
        EXPECT_EQ(*result, c.expected) << c.szName;
        // What the reader makes of it: the values set, every other pair as before.
        std::map<std::string, std::string> expectedPairs = PairsOf(c.text);
        for (const auto& [name, value] : c.values)
            expectedPairs[SettingsKey(name)] = value;
        EXPECT_EQ(PairsOf(*result), expectedPairs) << c.szName;
    }
}

// Whatever came after an open comment would be read as part of it.
TEST(SettingsRewrite, RefusesATextWithACommentNotClosed)
{
    const std::string texts[] = {"NumAgents 5 // open", "// " + Words(1025) + "// MaxSpeed 2"};
    for (const std::string& text : texts)
        EXPECT_FALSE(SetSettingsValues(text, {{"MaxSpeed", "35"}}).has_value()) << text.substr(0, 40);
}

}  // namespace
