/*
 * Checks the edit distance on pairs of words, then the hints made for a whole settings file. The
 * second test writes its file under /tmp, loads it through SettingsFile and asks for hints against
 * a list of known keys. It thus covers the reader's handling of comments and letter case as well
 * as the hints themselves.
 */
#include "config/MisspelledKeys.h"

#include "config/SettingsFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

TEST(SpellingDistance, CountsEachKindOfEditOnce)
{
    struct Case
    {
        const char* szA;
        const char* szB;
        int nDistance;
    };
    // A swap of neighbours costs one edit, not two replacements, so "nmuagnets" with its two swaps
    // is 2 from "NumAgents". Case costs nothing, and a byte-order mark costs 3, one for each byte.
    const Case cases[] = {
        {"NumAgents", "NumAgents", 0},
        {"numagents", "NUMAGENTS", 0},
        {"NumAgnets", "NumAgents", 1},
        {"NumAgent", "NumAgents", 1},
        {"NumAgentss", "NumAgents", 1},
        {"NumAgentz", "NumAgents", 1},
        {"NumAgnet", "NumAgents", 2},
        {"nmuagnets", "NumAgents", 2},
        {"", "Threads", 7},
        {"Threads", "", 7},
        {"GroupSize", "Threads", 8},
        {"\xEF\xBB\xBFNumAgents", "NumAgents", 3},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(SpellingDistance(c.szA, c.szB), c.nDistance) << c.szA << " / " << c.szB;
        EXPECT_EQ(SpellingDistance(c.szB, c.szA), c.nDistance) << c.szB << " / " << c.szA;
    }
}

TEST(MisspelledKeyHints, NameEachKeyNearOneThatIsRead)
{
    char szPath[] = "/tmp/veloran-hints-XXXXXX";
    const int nFile = mkstemp(szPath);
    ASSERT_GE(nFile, 0);
    close(nFile);
    std::ofstream(szPath)
        << "NumAgnets 20 groupsize 4 // Treads 2 // Colour red SeparationWieght 3 MaxSped 9 FraAgents points\n"
        << "NumAgent\x1b 1\n";
    SettingsFile file;
    ASSERT_TRUE(file.Load(szPath));
    std::remove(szPath);

    // In the table's order; words inside a comment are no keys; a key's control
    // bytes are escaped, so that no terminal acts on them.
    const std::vector<std::string_view> knownKeys = {"NumAgents",        "GroupSize", "Threads",
                                                     "SeparationWeight", "MaxSpeed",  "FarAgents"};
    // No hint for groupsize, which differs from GroupSize in case alone, nor for Colour, which is
    // near none of the known keys.
    EXPECT_EQ(MisspelledKeyHints(file, knownKeys),
              (std::vector<std::string>{
                  "found FraAgents; did you mean FarAgents?", "found MaxSped; did you mean MaxSpeed?",
                  "found NumAgent\\x1b; did you mean NumAgents?", "found NumAgnets; did you mean NumAgents?",
                  "found SeparationWieght; did you mean SeparationWeight?"}));
}

}  // namespace
