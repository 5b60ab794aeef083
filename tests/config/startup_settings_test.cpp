// The start-up values of a settings file checked against their limits: the
// first one out of range names itself, and a word of the file in a message is
// quoted, never passed on as it stands.
#include "config/StartupSettings.h"

#include "config/SettingsFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

constexpr const char* kLargeGroups = "Must specify a group size of at most 1000 in the Settings INI file. Must exit";
constexpr const char* kSmallGroups = "Must specify a group size of at least 2 in the Settings INI file. Must exit";

// The start-up values of a file of the given text, and the message for them.
std::string ReadFrom(const std::string& text, const StartupOverrides& overrides, StartupSettings* pSettings)
{
    char szPath[] = "/tmp/veloran-startup-XXXXXX";
    const int nFile = mkstemp(szPath);
    EXPECT_GE(nFile, 0);
    close(nFile);
    std::ofstream(szPath, std::ios::binary) << text;
    SettingsFile file;
    EXPECT_TRUE(file.Load(szPath));
    std::remove(szPath);
    return ReadStartupSettings(file, overrides, pSettings).StartupText();
}

TEST(StartupSettings, GroupSizeFromTwoToAThousand)
{
    struct Case
    {
        const char* szName;
        std::string text;
        std::optional<int32_t> nOverride;
        const char* szError;
        int32_t nGroupSize;  // when accepted
    };
    const Case cases[] = {
        {"smallest", "NumAgents 20 GroupSize 2", {}, "", 2},
        {"largest", "NumAgents 20 GroupSize 1000", {}, "", 1000},
        {"absent is the default", "NumAgents 20", {}, "", kDefaultGroupSize},
        {"one", "NumAgents 20 GroupSize 1", {}, kSmallGroups, 0},
        {"one over the largest", "NumAgents 20 GroupSize 1001", {}, kLargeGroups, 0},
        {"clamped from beyond 32 bits", "NumAgents 20 GroupSize 99999999999", {}, kLargeGroups, 0},
        {"an override over the largest", "NumAgents 20 GroupSize 4", 1001, kLargeGroups, 0},
        {"an override in place of a file's too large", "NumAgents 20 GroupSize 5000", 1000, "", 1000},
    };
    for (const Case& c : cases)
    {
        StartupOverrides overrides;
        overrides.nGroupSize = c.nOverride;
        StartupSettings settings;
        EXPECT_EQ(ReadFrom(c.text, overrides, &settings), c.szError) << c.szName;
        if (*c.szError == '\0')
        {
            EXPECT_EQ(settings.nGroupSize, c.nGroupSize) << c.szName;
        }
    }
}

// A terminal escape in a value would otherwise reach the terminal or the box as
// it stands, and a word of a megabyte would fill it.
TEST(StartupSettings, AFarAgentsWordIsQuotedInItsMessage)
{
    struct Case
    {
        const char* szName;
        std::string word;
        std::string quoted;
    };
    const Case cases[] = {
        {"plain word", "dots", "dots"},
        {"terminal escape", "dots\x1b[2J", "dots\\x1b[2J"},
        {"long word", std::string(300, 'w'), std::string(80, 'w') + "..."},
    };
    for (const Case& c : cases)
    {
        StartupSettings settings;
        EXPECT_EQ(ReadFrom("NumAgents 20 FarAgents " + c.word, {}, &settings),
                  "Must specify FarAgents as meshes, points, splat or auto in the Settings INI file, not \"" +
                      c.quoted + "\". Must exit")
            << c.szName;
    }
}

// A seed is read strictly: any number of the generator's 32 bits, and nothing
// that strtol would turn into another seed than the one written.
TEST(StartupSettings, SeedIsAWholeNumberOfThirtyTwoBits)
{
    const std::string kBadSeed =
        "Must specify Seed as a whole number from 0 to 4294967295 in the Settings INI file, not \"";
    struct Case
    {
        const char* szName;
        std::string text;
        std::optional<uint32_t> nOverride;
        std::string error;
        std::optional<uint32_t> nSeed;  // when accepted
    };
    const Case cases[] = {
        {"absent", "NumAgents 20", {}, "", std::nullopt},
        {"zero", "NumAgents 20 Seed 0", {}, "", 0u},
        {"largest", "NumAgents 20 Seed 4294967295", {}, "", 4294967295u},
        {"any case of the key", "NumAgents 20 sEED 77", {}, "", 77u},
        {"one past the largest", "NumAgents 20 Seed 4294967296", {}, kBadSeed + "4294967296\". Must exit", {}},
        {"negative", "NumAgents 20 Seed -1", {}, kBadSeed + "-1\". Must exit", {}},
        {"plus sign", "NumAgents 20 Seed +5", {}, kBadSeed + "+5\". Must exit", {}},
        {"trailing letters", "NumAgents 20 Seed 12abc", {}, kBadSeed + "12abc\". Must exit", {}},
        {"hexadecimal", "NumAgents 20 Seed 0x10", {}, kBadSeed + "0x10\". Must exit", {}},
        {"key without a value", "NumAgents 20 Seed", {}, kBadSeed + "\". Must exit", {}},
        {"the override in place of the file's", "NumAgents 20 Seed 5", 9u, "", 9u},
        {"the override over a bad one", "NumAgents 20 Seed many", 9u, "", 9u},
    };
    for (const Case& c : cases)
    {
        StartupOverrides overrides;
        overrides.nSeed = c.nOverride;
        StartupSettings settings;
        EXPECT_EQ(ReadFrom(c.text, overrides, &settings), c.error) << c.szName;
        if (c.error.empty())
        {
            EXPECT_EQ(settings.nSeed, c.nSeed) << c.szName;
        }
    }
}

}  // namespace
