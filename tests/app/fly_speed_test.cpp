// The camera's fly speed end to end: the wheel over the 3D view doubles or
// halves it within its range, Shift held flies at a tenth of it, and the wheel
// over a slider moves the slider instead. The eye flies down from the top-down
// start for a third of a second: the distance it covers scales with the speed, the
// speed's ramp and drag included.
#include "app_runner.h"
#include "case_name.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr float kStartSpeed = 1170.0f;  // 1.3 times the world's half-extent of 900
// Over the view, left of the panel; and over the first slider (View Distance)
// of a 1024-pixel-wide window.
constexpr const char* kOverTheView = "300:400";
constexpr const char* kOverTheFirstSlider = "850:215";

struct SpeedCase
{
    const char* szName;
    std::string input;  // from frame 2; the flight starts at frame 5
    float fFactor;      // of the start speed
};

void PrintTo(const SpeedCase& speedCase, std::ostream* pStream)
{
    *pStream << speedCase.szName;
}

std::string Wheel(const char* szWhere, int nNotches)
{
    return std::string("wheel:") + szWhere + ":" + std::to_string(nNotches);
}

// Twenty frames of flight and the drag's quarter of a second after it, in a
// window as wide as the default, so that the panel lies where the pixels above
// say, and a quarter as high: the flight does not depend on the height.
AppRun RunFlight(const std::string& input)
{
    const std::string script = "2=C," + (input.empty() ? "" : input + ",") + "5=down:UP,25=up:UP";
    return RunVeloran(
        {.settings = SettingsFor(50), .arguments = FixedFrames(45) + " -width:1024 -height:240 -input:" + script});
}

float FlownDown(const AppRun& run)
{
    return 900.0f - run.Vector("eye")[1];
}

class FlySpeed : public testing::TestWithParam<SpeedCase>
{
};

TEST_P(FlySpeed, ScalesTheFlight)
{
    const SpeedCase& speedCase = GetParam();
    static const AppRun s_AtStartSpeed = RunFlight("");
    ASSERT_EQ(s_AtStartSpeed.nExitStatus, 0) << s_AtStartSpeed.err;
    ASSERT_GT(FlownDown(s_AtStartSpeed), 200.0f);

    const AppRun run = RunFlight(speedCase.input);
    ASSERT_EQ(run.nExitStatus, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_FLOAT_EQ(run.Float("flySpeed"), kStartSpeed * speedCase.fFactor);
    EXPECT_NEAR(FlownDown(run) / FlownDown(s_AtStartSpeed), speedCase.fFactor, 1e-3f * speedCase.fFactor);
}

const SpeedCase kSpeedCases[] = {
    {"AtTheStart", "", 1.0f},
    {"WheelAwayDoubles", "2=" + Wheel(kOverTheView, 1), 2.0f},
    {"WheelTowardHalves", "2=" + Wheel(kOverTheView, -1), 0.5f},
    {"NotchesAddUp", "2=" + Wheel(kOverTheView, -1) + ",3=" + Wheel(kOverTheView, -2), 0.125f},
    {"NoFasterThanFourTimes", "2=" + Wheel(kOverTheView, 10), 4.0f},
    {"NoSlowerThanASixtyFourth", "2=" + Wheel(kOverTheView, -10), 1.0f / 64.0f},
    {"ShiftHeldFliesATenth", "2=down:SHIFT", 0.1f},
    {"ShiftOnTopOfTheWheel", "2=down:SHIFT,3=" + Wheel(kOverTheView, 1), 0.2f},
    {"WheelOverASliderLeavesTheSpeed",
     std::string("2=move:") + kOverTheFirstSlider + ",3=" + Wheel(kOverTheFirstSlider, 3), 1.0f},
};

INSTANTIATE_TEST_SUITE_P(, FlySpeed, testing::ValuesIn(kSpeedCases), CaseName());

}  // namespace
