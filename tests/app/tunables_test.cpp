// The panel's tunables and the settings file's keys: every tunable a file may
// preset is among the keys the misspelled-key hints know, so that a slip in
// its name is named like a slip in NumAgents.
#include "app/Tunables.h"
#include "config/MisspelledKeys.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

TEST(Tunables, EveryKeyIsOneTheHintsKnow)
{
    for (const Tunable& tunable : kTunables)
        EXPECT_NE(std::find(kSettingsKeys.begin(), kSettingsKeys.end(), tunable.szName), kSettingsKeys.end())
            << tunable.szName;
}

}  // namespace
