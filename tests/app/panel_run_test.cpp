// The panel end to end: clicks at client pixels go through the framework's
// message path to the dialog, which moves a slider or flips a check box; the
// panel's callback then stores the tunable or flag and rewrites the label (the
// static one ID above the slider). The probe reports every control by ID.
#include "app_runner.h"
#include "case_name.h"
#include "panel_checks.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// The dialog sits at x = 1024 - 300 = 724, y = 0 of the 1024 x 768 back buffer.
// Slider n (from 0) lies at dialog x 35..285 and y 204 + 30 n, 22 high; a press
// beside the thumb puts the thumb's centre under the mouse, and the thumb's
// centre travels 238 pixels from dialog x 41, so x = 41 + value * 238 / range.
// Check boxes lie at dialog x 170, y 84 (Draw Debugging), 114 and 144.
constexpr const char* kClickMaxSpeedLeftEnd = "click:759:425";  // left of the track: the minimum
constexpr const char* kClickSeparationAt500 = "click:884:245";  // dialog x 160: 119 * 1000 / 238
constexpr const char* kClickSeparationAt29 = "click:772:245";   // dialog x 48, left of the thumb at 60
constexpr const char* kClickDrawDebugging = "click:902:94";
constexpr const char* kClickDrawCircles = "click:902:124";
constexpr const char* kClickDrawWandering = "click:902:154";
// Over the middle of a slider's track, where the keys step it.
constexpr const char* kOverSeparationWeight = "move:850:275";
constexpr const char* kOverMaxSpeed = "move:850:425";

struct PanelCase
{
    const char* szName;
    std::string input;  // -input script, empty for none
    Texts texts;        // reported exactly as written
    Floats floats;      // reported floats, compared bit for bit
};

void PrintTo(const PanelCase& panelCase, std::ostream* pStream)
{
    *pStream << panelCase.szName;
}

class PanelRun : public testing::TestWithParam<PanelCase>
{
};

TEST_P(PanelRun, EndsAsTheClicksLeftIt)
{
    const PanelCase& panelCase = GetParam();
    const std::string input = panelCase.input.empty() ? "" : " -input:" + panelCase.input;
    const AppRun run = RunVeloran({.settings = SettingsFor(50), .arguments = FixedFrames(8) + input});

    ASSERT_EQ(run.nExitStatus, 0) << run.err;
    EXPECT_EQ(run.err, "");
    ExpectReported(run, panelCase.texts, panelCase.floats);
}

Texts WithDefaultSliders(const Texts& more)
{
    Texts texts = kDefaultSliders;
    texts.insert(texts.end(), more.begin(), more.end());
    return texts;
}

const PanelCase kPanelCases[] = {
    {"StartsWithTheDefaults",
     "",
     WithDefaultSliders({{"checkbox.11", "1"},
                         {"checkbox.12", "0"},
                         {"checkbox.13", "0"},
                         {"checkbox.14", "0"},
                         {"checkbox.15", "0"}}),
     {{"g_fGoalWeight", 5.0f}, {"g_fMaxSpeed", 50.0f}, {"g_fMaxSpeedSq", 2500.0f}}},
    // The slider shows tenths of the goal weight.
    {"GoalWeightSevenIsSevenTenths",
     std::string("2=") + kClickGoalWeightAt7,
     {{"slider.210", "7"}, {"static.211", "Goal weight: 7"}},
     {{"g_fGoalWeight", 7 * 0.1f}}},
    {"MaxSpeedAtItsMinimum",
     std::string("2=") + kClickMaxSpeedLeftEnd,
     {{"slider.216", "1"}, {"static.217", "Max Speed: 1"}},
     {{"g_fMaxSpeed", 1.0f}, {"g_fMaxSpeedSq", 1.0f}}},
    // The view distance follows the separation distance up: slider, label,
    // value and square.
    {"SeparationPastViewDragsViewAlong",
     std::string("2=") + kClickSeparationAt500,
     {{"slider.202", "500"},
      {"static.203", "Separation Distance: 500"},
      {"slider.200", "500"},
      {"static.201", "View Distance: 500"}},
     {{"g_fSeparationDistance", 500.0f},
      {"g_fSeparationDistanceSq", 250000.0f},
      {"g_fViewDistance", 500.0f},
      {"g_fViewDistanceSq", 250000.0f}}},
    {"SeparationBelowViewLeavesView",
     std::string("2=") + kClickSeparationAt29,
     {{"slider.202", "29"},
      {"static.203", "Separation Distance: 29"},
      {"slider.200", "50"},
      {"static.201", "View Distance: 50"}},
     {{"g_fSeparationDistance", 29.0f},
      {"g_fSeparationDistanceSq", 841.0f},
      {"g_fViewDistance", 50.0f},
      {"g_fViewDistanceSq", 2500.0f}}},
    {"DrawDebuggingOn",
     std::string("2=") + kClickDrawDebugging,
     {{"checkbox.12", "1"}, {"g_bDrawDebugging", "1"}, {"g_bDrawCircles", "0"}, {"g_bDrawWandering", "0"}},
     {}},
    {"DrawCirclesOn",
     std::string("2=") + kClickDrawCircles,
     {{"checkbox.13", "1"}, {"g_bDrawCircles", "1"}, {"g_bDrawDebugging", "0"}, {"g_bDrawWandering", "0"}},
     {}},
    {"DrawWanderingOn",
     std::string("2=") + kClickDrawWandering,
     {{"checkbox.14", "1"}, {"g_bDrawWandering", "1"}, {"g_bDrawDebugging", "0"}, {"g_bDrawCircles", "0"}},
     {}},
    {"DrawDebuggingOnAndOff",
     std::string("2=") + kClickDrawDebugging + ",3=" + kClickDrawDebugging,
     {{"checkbox.12", "0"}, {"g_bDrawDebugging", "0"}},
     {}},
    {"DrawCirclesOnAndOff",
     std::string("2=") + kClickDrawCircles + ",3=" + kClickDrawCircles,
     {{"checkbox.13", "0"}, {"g_bDrawCircles", "0"}},
     {}},
    {"DrawWanderingOnAndOff",
     std::string("2=") + kClickDrawWandering + ",3=" + kClickDrawWandering,
     {{"checkbox.14", "0"}, {"g_bDrawWandering", "0"}},
     {}},
    // U hides the panel: a click where a box was goes past it, and its hot key
    // still switches the camera.
    {"HiddenByUTakesNoClick",
     std::string("2=U,3=") + kClickDrawDebugging,
     {{"panel.visible", "0"}, {"checkbox.12", "0"}, {"g_bDrawDebugging", "0"}},
     {}},
    {"HiddenByUStillTakesC", "2=U,3=C", {{"panel.visible", "0"}, {"g_bAngledCamera", "0"}}, {}},
    {"ShownAgainByUTakesClicks",
     std::string("2=U,3=U,4=") + kClickDrawDebugging,
     {{"panel.visible", "1"}, {"checkbox.12", "1"}, {"g_bDrawDebugging", "1"}},
     {}},
    // Hidden in the middle of a drag: the slider lets go, and shown again it
    // does not follow the mouse.
    {"HiddenInADragLetsGo",
     "2=ldown:782:365,3=U,4=move:900:365,5=U,6=move:950:365,7=lup:950:365",
     {{"panel.visible", "1"}, {"slider.210", "7"}, {"static.211", "Goal weight: 7"}},
     {{"g_fGoalWeight", 7 * 0.1f}}},
    // 788 is 42 values a pixel from 787 and 789; the keys reach each of them.
    {"KeysStepTheSliderUnderTheMouse",
     std::string("2=") + kOverSeparationWeight + ",3=RIGHT,4=RIGHT,5=PRIOR,6=NEXT,7=NEXT,8=LEFT",
     {{"slider.204", "779"}, {"static.205", "Separation weight: 779"}},
     {{"g_fSeparationWeight", 779.0f}}},
    // The cruise speed follows the slider's keys as it follows the mouse.
    {"PageUpStopsAtTheSlidersEnd",
     std::string("2=") + kOverMaxSpeed + ",3=PRIOR,4=PRIOR,5=PRIOR,6=PRIOR,7=PRIOR,8=PRIOR",
     {{"slider.216", "100"}, {"static.217", "Max Speed: 100"}},
     {{"g_fMaxSpeed", 100.0f}, {"g_fMaxSpeedSq", 10000.0f}, {"firstAgentSpeed", 100.0f}}},
    {"KeysOverAHiddenPanelLeaveTheSliders",
     std::string("2=") + kOverSeparationWeight + ",3=U,4=RIGHT,5=PRIOR",
     {{"slider.204", "788"}, {"static.205", "Separation weight: 788"}},
     {{"g_fSeparationWeight", 788.0f}}},
};

INSTANTIATE_TEST_SUITE_P(, PanelRun, testing::ValuesIn(kPanelCases), CaseName());

// The arrow keys step a slider only with the mouse over it: elsewhere, and over
// the hidden panel, they fly the camera as before, and over a slider they do not.
TEST(SliderKeys, FlyTheCameraOnlyAwayFromTheSliders)
{
    struct Case
    {
        const char* szName;
        std::string input;
        bool bCameraFlies;
    };
    const auto eyeAfter = [](const std::string& input) {
        const AppRun run = RunVeloran({.settings = SettingsFor(50), .arguments = FixedFrames(8) + " -input:" + input});
        EXPECT_EQ(run.nExitStatus, 0) << run.err;
        return run.globals.at("eye");
    };
    const std::string still = eyeAfter("2=move:400:500");
    const Case cases[] = {
        {"over the view", "2=move:400:500,3=RIGHT", true},
        {"over a slider", std::string("2=") + kOverSeparationWeight + ",3=RIGHT,4=PRIOR", false},
        {"over the hidden panel", std::string("2=") + kOverSeparationWeight + ",3=U,4=RIGHT", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(eyeAfter(c.input) != still, c.bCameraFlies) << c.szName;
}

}  // namespace
