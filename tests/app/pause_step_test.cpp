// Pause and single step end to end. While time is paused the flock stands
// exactly as it was when the pause began, the camera still flies on the real
// frame time, and each period key moves the flock by one frame: the flock then
// is exactly that of a run which went on one frame longer before its pause.
// While time runs the period key changes nothing.
#include "app_runner.h"
#include "case_name.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

constexpr std::array<float, 3> kAngledStart = {910.0f, 900.0f, -900.0f};

struct PauseCase
{
    const char* szName;
    std::string input;
    int nFrames;
    int nFlockFrames;  // the frames of a plain run that leave the same flock
    bool bPaused;
    bool bCameraFlown = false;
};

void PrintTo(const PauseCase& pauseCase, std::ostream* pStream)
{
    *pStream << pauseCase.szName;
}

AppRun RunFrames(int nFrames, const std::string& input)
{
    std::string arguments = FixedFrames(nFrames);
    if (!input.empty())
        arguments += " -input:" + input;
    return RunVeloran({.settings = SettingsFor(50), .arguments = arguments});
}

class PauseStep : public testing::TestWithParam<PauseCase>
{
};

TEST_P(PauseStep, MovesTheFlockOnlyByItsSteps)
{
    const PauseCase& pauseCase = GetParam();
    const AppRun run = RunFrames(pauseCase.nFrames, pauseCase.input);
    ASSERT_EQ(run.nExitStatus, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.Int("timePaused"), pauseCase.bPaused);

    const AppRun plain = RunFrames(pauseCase.nFlockFrames, "");
    EXPECT_EQ(run.Vector("rootPosition"), plain.Vector("rootPosition"));
    ASSERT_TRUE(run.Has("crtRandState") && plain.Has("crtRandState"));
    EXPECT_EQ(run.globals.at("crtRandState"), plain.globals.at("crtRandState"))
        << "the steps drew the same random numbers";
    if (pauseCase.bCameraFlown)
    {
        EXPECT_GT(Distance(run.Vector("eye"), kAngledStart), 300.0f) << "the camera flies while paused";
    }
}

// The script plays a frame's input before that frame's step: a pause at frame
// 3 leaves the flock of two frames.
const PauseCase kPauseCases[] = {
    {"PausedFlockStandsStill", "3=PAUSE", 40, 2, true},
    {"CameraFliesWhilePaused", "3=PAUSE,5=down:UP,30=up:UP", 40, 2, true, true},
    {"PeriodStepsOneFrame", "3=PAUSE,10=PERIOD", 20, 3, true},
    {"EveryPeriodStepsOnce", "3=PAUSE,10=PERIOD,11=PERIOD,15=PERIOD", 20, 5, true},
    {"ResumedAfterSteps", "3=PAUSE,10=PERIOD,12=PAUSE", 20, 3 + 9, false},
    {"PeriodWhileRunningChangesNothing", "5=PERIOD,6=PERIOD", 20, 20, false},
};

INSTANTIATE_TEST_SUITE_P(, PauseStep, testing::ValuesIn(kPauseCases), CaseName());

}  // namespace
