// Runs compared with each other: the same script gives the same frame, a pause
// freezes the flock where it was, and seeking the goal brings the root nearer.
#include "app_runner.h"

#include <gtest/gtest.h>

#include <future>

namespace {

constexpr int kAgents = 200;

AppRun RunFlock(const std::string& arguments, bool bScreenshot = false)
{
    AppRun run = RunVeloran({.settings = SettingsFor(kAgents), .arguments = arguments, .bScreenshot = bScreenshot});
    EXPECT_EQ(run.nExitStatus, 0) << run.err;
    return run;
}

// The two runs of a comparison go side by side.
std::pair<AppRun, AppRun> RunBoth(const std::string& first, const std::string& second, bool bScreenshot = false)
{
    auto firstRun = std::async(std::launch::async, RunFlock, first, bScreenshot);
    AppRun secondRun = RunFlock(second, bScreenshot);
    return {firstRun.get(), std::move(secondRun)};
}

TEST(RepeatedRunTest, SameScriptGivesTheSameFrame)
{
    const std::string arguments = FixedFrames(60) + " -input:20=C,40=C";
    const auto [first, second] = RunBoth(arguments, arguments, true);
    ASSERT_GT(first.picture.nWidth, 0);
    EXPECT_LE(LargestDifference(first.picture, second.picture), 2);
    EXPECT_EQ(first.globals.at("rootPosition"), second.globals.at("rootPosition"));
}

TEST(RepeatedRunTest, PausedFlockStaysWhereThePauseFoundIt)
{
    // The pause comes at the start of frame 20, before its frame move: the
    // flock keeps the state of frame 19, however long the pause lasts.
    const auto [beforePause, paused] = RunBoth(FixedFrames(19), FixedFrames(50) + " -input:20=PAUSE");
    EXPECT_EQ(paused.Int("timePaused"), 1);
    EXPECT_EQ(paused.globals.at("rootPosition"), beforePause.globals.at("rootPosition"));
}

TEST(RepeatedRunTest, PauseAndResumeGoesOnFromThePausedState)
{
    // Frames 10 to 19 are not stepped, so forty frames make thirty steps; a
    // paused frame draws no random number either, so the two runs agree exactly.
    const auto [thirtySteps, resumed] = RunBoth(FixedFrames(30), FixedFrames(40) + " -input:10=PAUSE,20=PAUSE");
    EXPECT_EQ(resumed.Int("timePaused"), 0);
    EXPECT_EQ(resumed.globals.at("rootPosition"), thirtySteps.globals.at("rootPosition"));
}

TEST(RepeatedRunTest, EveryThreadCountDrawsTheSameFlock)
{
    // Enough agents that the step splits them into several pieces for the
    // workers, in a small window, whose narrow panel sits at x = 320 - 232 with
    // Seek to Goal at dialog y 132: the goal is drawn from the generator after
    // twenty steps, so the workers must leave it where one thread does.
    auto run = [](const char* szThreads) {
        return RunVeloran({.settings = SettingsFor(5000) + "Threads " + szThreads + "\n",
                           .arguments = FixedFrames(60) + " -width:320 -height:240 -input:20=click:98:142",
                           .bScreenshot = true});
    };
    auto allThreads = std::async(std::launch::async, run, "0");
    const AppRun oneThread = run("1");
    const AppRun everyThread = allThreads.get();
    ASSERT_EQ(oneThread.nExitStatus, 0) << oneThread.err;
    ASSERT_EQ(everyThread.nExitStatus, 0) << everyThread.err;
    ASSERT_GT(oneThread.picture.nWidth, 0);
    EXPECT_EQ(LargestDifference(oneThread.picture, everyThread.picture), 0);
    EXPECT_EQ(oneThread.globals.at("rootPosition"), everyThread.globals.at("rootPosition"));
    EXPECT_EQ(oneThread.Int("g_bSeekToGoal"), 1);
    EXPECT_EQ(oneThread.globals.at("g_vGoal"), everyThread.globals.at("g_vGoal"));
}

TEST(RepeatedRunTest, ADeviceResetReseedsTheGenerator)
{
    // Nine stepped frames draw from the generator; from frame 10 on time is
    // paused and nothing draws, so after the reset at frame 12 the generator must
    // stand exactly where the reset's seed puts it.
    const std::string paused = FixedFrames(20) + " -input:10=PAUSE";
    const auto [reset, notReset] = RunBoth(paused + ",12=resize:800:600", paused);
    EXPECT_EQ(reset.globals.at("crtRandState"), "1425236");
    EXPECT_NE(notReset.globals.at("crtRandState"), "1425236") << "the stepped frames drew nothing";
}

TEST(RepeatedRunTest, SeekingTheGoalBringsTheRootNearer)
{
    const std::string seek = "-input:2=click:902:184";
    const auto [early, late] = RunBoth(FixedFrames(10) + " " + seek, FixedFrames(120) + " " + seek);
    const AppRun notSeeking = RunFlock(FixedFrames(10));
    ASSERT_EQ(early.Int("g_bSeekToGoal"), 1);
    EXPECT_NE(early.globals.at("g_vGoal"), notSeeking.globals.at("g_vGoal")) << "switching on chose a new goal";
    EXPECT_EQ(early.globals.at("g_vGoal"), late.globals.at("g_vGoal"));
    const float fEarly = Distance(early.Vector("rootPosition"), early.Vector("g_vGoal"));
    const float fLate = Distance(late.Vector("rootPosition"), late.Vector("g_vGoal"));
    EXPECT_LT(fLate, fEarly - 20.0f);
}

}  // namespace
