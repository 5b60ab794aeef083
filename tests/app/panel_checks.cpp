/*
 * Compares the probe's report of a finished run with expected control texts and floats, naming the
 * key at each mismatch.
 */
#include "panel_checks.h"

#include <gtest/gtest.h>

// The header's extern declaration gives this const table external linkage; without it the other
// tests would not link.
const Texts kDefaultSliders = {
    {"slider.200", "50"},  {"static.201", "View Distance: 50"},
    {"slider.202", "60"},  {"static.203", "Separation Distance: 60"},
    {"slider.204", "788"}, {"static.205", "Separation weight: 788"},
    {"slider.206", "12"},  {"static.207", "Alignment weight: 12"},
    {"slider.208", "5"},   {"static.209", "Cohesion weight: 5"},
    {"slider.210", "50"},  {"static.211", "Goal weight: 50"},
    {"slider.214", "10"},  {"static.215", "Wander weight: 10"},
    {"slider.216", "50"},  {"static.217", "Max Speed: 50"},
};

void ExpectReported(const AppRun& run, const Texts& texts, const Floats& floats)
{
    for (const auto& [key, value] : texts)
    {
        // A missing key ends the whole check here, before at() could throw; the calling test still
        // goes on.
        ASSERT_TRUE(run.Has(key)) << key << " was not reported:\n" << run.out;
        EXPECT_EQ(run.globals.at(key), value) << key;
    }
    for (const auto& [key, fValue] : floats)
        EXPECT_EQ(run.Float(key), fValue) << key;
}
