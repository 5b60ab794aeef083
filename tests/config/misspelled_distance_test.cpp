// How far the hint reaches: a key one or two edits from one that is read gets
// a hint that names it, and a key three edits off is taken for a key of its own.
#include "config/MisspelledKeys.h"

#include "config/SettingsFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Keys a program reads, some of them long and some short.
const std::vector<std::string_view> kKnownKeys = {"NumAgents",          "GroupSize",      "Threads",
                                                  "SeparationDistance", "CohesionWeight", "MaxSpeed"};

// The hints for a settings file that holds the one key.
std::vector<std::string> HintsForKey(const std::string& key)
{
    char szPath[] = "/tmp/veloran-hint-distance-XXXXXX";
    const int nFile = mkstemp(szPath);
    EXPECT_GE(nFile, 0);
    close(nFile);
    std::ofstream(szPath) << key << " 3\n";
    SettingsFile file;
    EXPECT_TRUE(file.Load(szPath));
    std::remove(szPath);
    return MisspelledKeyHints(file, kKnownKeys);
}

TEST(MisspelledKeyHints, ReachTwoEditsAndNoFurther)
{
    struct Case
    {
        const char* szWritten;
        const char* szMeant;  // null: no hint
    };
    const Case cases[] = {
        {"Thraeds", "Threads"},                 // one swap
        {"NumAgnet", "NumAgents"},              // a swap and a dropped letter
        {"GropSze", "GroupSize"},               // two dropped letters
        {"CohesionWieghts", "CohesionWeight"},  // a swap and an added letter
        {"MaxSpd", "MaxSpeed"},                 // two dropped letters
        {"NumAgt", nullptr},                    // three dropped letters
        {"SepDistance", nullptr},
    };
    for (const Case& c : cases)
    {
        const std::vector<std::string> expected =
            c.szMeant
                ? std::vector<std::string>{"found " + std::string(c.szWritten) + "; did you mean " + c.szMeant + "?"}
                : std::vector<std::string>{};
        EXPECT_EQ(HintsForKey(c.szWritten), expected) << c.szWritten;
    }
}

}  // namespace
