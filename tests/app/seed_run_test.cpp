// The seed picks the flock: the same seed draws the same picture twice,
// another seed another flock, and the default seed, given on the command line
// or in the file, is exactly the flock of a run given none. The flock is the
// shipped one, seen from the start corner after a short run.
#include "app_runner.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr const char* kSettings = "NumAgents 2000\nGroupSize 10\n";
constexpr int kFrames = 20;

AppRun RunSeeded(const std::string& fileSeed, const std::string& arguments)
{
    return RunVeloran(
        {.settings = kSettings + fileSeed, .arguments = FixedFrames(kFrames) + arguments, .bScreenshot = true});
}

// The flock's build (its goal is drawn first), the step's draws since (the
// root's place and the generator's state) and the picture.
void ExpectSameFlock(const AppRun& run, const AppRun& other, const std::string& name)
{
    ASSERT_EQ(run.nExitStatus, 0) << name << ": " << run.err;
    EXPECT_EQ(run.err, "") << name;
    EXPECT_EQ(run.globals.at("g_vGoal"), other.globals.at("g_vGoal")) << name;
    EXPECT_EQ(run.globals.at("rootPosition"), other.globals.at("rootPosition")) << name;
    EXPECT_EQ(run.globals.at("crtRandState"), other.globals.at("crtRandState")) << name;
    EXPECT_TRUE(run.picture == other.picture) << name << " drew another picture";
}

TEST(Seed, TheDefaultSeedIsTheFlockOfARunGivenNone)
{
    const AppRun unseeded = RunSeeded("", "");
    ASSERT_EQ(unseeded.nExitStatus, 0) << unseeded.err;
    ExpectSameFlock(RunSeeded("", " --seed 1"), unseeded, "--seed 1");
    ExpectSameFlock(RunSeeded("Seed 1\n", ""), unseeded, "Seed 1");
}

TEST(Seed, TheSameSeedGivesTheSameFlockAndAnotherSeedAnother)
{
    const AppRun seeded = RunSeeded("", " --seed 4000000000");
    ASSERT_EQ(seeded.nExitStatus, 0) << seeded.err;
    ExpectSameFlock(RunSeeded("", " --seed=4000000000"), seeded, "the same seed again");
    ExpectSameFlock(RunSeeded("Seed 4000000000\n", ""), seeded, "the same seed from the file");
    ExpectSameFlock(RunSeeded("Seed 7\n", " --seed 4000000000"), seeded, "the command line's over the file's");

    for (const char* szOther : {" --seed 4000000001", ""})
    {
        const AppRun other = RunSeeded("", szOther);
        ASSERT_EQ(other.nExitStatus, 0) << other.err;
        EXPECT_NE(other.globals.at("g_vGoal"), seeded.globals.at("g_vGoal")) << szOther << ": the build draws another";
        EXPECT_NE(other.globals.at("rootPosition"), seeded.globals.at("rootPosition")) << szOther;
        EXPECT_NE(other.globals.at("crtRandState"), seeded.globals.at("crtRandState"))
            << szOther << ": the wandering draws from a sequence of its own";
        EXPECT_FALSE(other.picture == seeded.picture) << szOther;
    }
}

}  // namespace
