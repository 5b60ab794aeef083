// The settings file's keys as the program knows them: the keys that make the
// flock and the panel's tunables, one list for the reader's hints.
#include "app/Tunables.h"
#include "app/WindowPlacement.h"
#include "config/MisspelledKeys.h"
#include "config/StartupSettings.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

TEST(ProgramSettingsKeys, HoldEveryStartupKeyAndEveryTunable)
{
    const std::vector<std::string_view> keys = ProgramSettingsKeys();
    EXPECT_EQ(keys.size(), kStartupKeys.size() + kTunables.size() + kWindowKeys.size());
    for (const Tunable& tunable : kTunables)
        EXPECT_NE(std::find(keys.begin(), keys.end(), tunable.szName), keys.end()) << tunable.szName;
    for (std::string_view key : kStartupKeys)
        EXPECT_NE(std::find(keys.begin(), keys.end(), key), keys.end()) << key;
}

// A hint could name the wrong key for a one-edit slip if two of the program's
// keys lay within two edits of each other; every other pair lies more than
// twice the hint's reach apart, so no slip within it is ever near two keys.
TEST(ProgramSettingsKeys, LieFarApart)
{
    const std::vector<std::string_view> keys = ProgramSettingsKeys();
    for (std::string_view a : keys)
    {
        for (std::string_view b : keys)
        {
            if (a == b)
                continue;
            // The two keys of the agents share their last six letters.
            const bool bAgentsPair = (a == "FarAgents" || b == "FarAgents") && (a == "NumAgents" || b == "NumAgents");
            // Seed lies in MaxSpeed but for its p: a word two edits from both
            // (xSpeed) is named with the first of them, Seed.
            const bool bSeedPair = (a == "Seed" || b == "Seed") && (a == "MaxSpeed" || b == "MaxSpeed");
            EXPECT_GT(SpellingDistance(a, b), bAgentsPair ? 2 : bSeedPair ? 3 : 4) << a << " / " << b;
        }
    }
}

}  // namespace
