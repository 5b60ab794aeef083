// Scripted headless runs of the program: input fed through the framework's
// message path at given frames, then the globals the run ended with and its
// last frame. Every run must end normally with nothing on stderr (no error, no
// device object left alive).
#include "app_runner.h"
#include "case_name.h"
#include "frame_checks.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

namespace {

constexpr int kAgents = 200;

// Client pixels of the panel at its place in the 1024-pixel-wide back buffer:
// the dialog is at x = 724, a control's dialog position is added to it.
constexpr const char* kClickDrawAgents = "click:902:64";
constexpr const char* kClickSeekToGoal = "click:902:184";
// The middle of the track of the separation-distance slider (dialog y 234) and
// of the view-distance slider (dialog y 204), and near the left end of the latter.
constexpr const char* kClickSeparationMiddle = "click:884:245";
constexpr const char* kClickViewNearLeft = "click:768:215";
// The separation thumb (value 60 of 0..1000) grabbed and dragged 100 pixels right.
constexpr const char* kDragSeparationRight = "ldown:778:245,4=move:878:245,5=lup:878:245";

struct ScriptedCase
{
    const char* szName;
    std::string arguments;
    std::vector<std::pair<std::string, std::string>> expected;
    std::function<void(const AppRun&)> check;
    int nAgents = kAgents;
};

// Test names and failure messages show the case's name, not its bytes.
void PrintTo(const ScriptedCase& scripted, std::ostream* pStream)
{
    *pStream << scripted.szName;
}

class ScriptedRun : public testing::TestWithParam<ScriptedCase>
{
};

TEST_P(ScriptedRun, EndsInTheExpectedState)
{
    const ScriptedCase& scripted = GetParam();
    const AppRun run = RunVeloran({.settings = SettingsFor(scripted.nAgents),
                                   .arguments = FixedFrames(30) + " " + scripted.arguments,
                                   .bScreenshot = true});

    ASSERT_EQ(run.nExitStatus, 0) << run.err;
    EXPECT_EQ(run.err, "");
    for (const auto& [key, value] : scripted.expected)
    {
        ASSERT_TRUE(run.Has(key)) << key << " was not reported:\n" << run.out;
        EXPECT_EQ(run.globals.at(key), value) << key;
    }
    if (scripted.check)
        scripted.check(run);
}

void ExpectWholeFrame(const AppRun& run, TextShown text)
{
    ExpectStarSky(run.picture);
    ExpectPanel(run.picture);
    ExpectText(run.picture, text);
    EXPECT_GT(CountAgentPixels(run.picture), 20) << "the flock is drawn";
}

void ExpectStartupFrame(const AppRun& run)
{
    ExpectWholeFrame(run, TextShown::StatsAndHelp);
}

// Moving the separation distance above the view distance drags the view
// distance along: both end equal, squares included.
void ExpectViewFollowsSeparation(const AppRun& run)
{
    EXPECT_GT(run.Float("g_fSeparationDistance"), 60.0f) << "the slider moved up";
    EXPECT_EQ(run.Float("g_fViewDistance"), run.Float("g_fSeparationDistance"));
    EXPECT_EQ(run.Float("g_fViewDistanceSq"), run.Float("g_fSeparationDistanceSq"));
    const float fSeparation = run.Float("g_fSeparationDistance");
    EXPECT_EQ(run.Float("g_fSeparationDistanceSq"), fSeparation * fSeparation);
}

const ScriptedCase kScriptedRuns[] = {
    {"Instanced", "", {{"g_nDrawCalls", "2"}, {"g_bUseInstancing", "1"}, {"eye", "910,900,-900"}}, ExpectStartupFrame},
    {"PerAgent", "-forcevsversion:2", {{"g_nDrawCalls", "201"}, {"g_bUseInstancing", "0"}}, ExpectStartupFrame},
    {"PerAgentSmallFlock", "-forcevsversion:2", {{"g_nDrawCalls", "21"}}, nullptr, 20},
    {"DrawAgentsOff",
     std::string("-input:2=") + kClickDrawAgents,
     {{"g_nDrawCalls", "1"}, {"g_bDrawAgents", "0"}},
     [](const AppRun& run) { EXPECT_LT(CountAgentPixels(run.picture), 5) << "no agent is drawn"; }},
    {"DrawAgentsOffPerAgent",
     std::string("-forcevsversion:2 -input:2=") + kClickDrawAgents,
     {{"g_nDrawCalls", "1"}, {"g_bDrawAgents", "0"}},
     nullptr},
    {"DrawAgentsOffAndOn",
     std::string("-input:2=") + kClickDrawAgents + ",4=" + kClickDrawAgents,
     {{"g_nDrawCalls", "2"}, {"g_bDrawAgents", "1"}},
     nullptr},
    {"HelpOff",
     "-input:2=F1",
     {{"g_bShowHelp", "0"}, {"g_bShowStats", "1"}},
     [](const AppRun& run) { ExpectText(run.picture, TextShown::StatsAndHint); }},
    {"HelpOffAfterTheKeyPage",
     "-input:2=H,4=F1",
     {{"g_bShowHelp", "0"}, {"g_bShowKeyHelp", "0"}},
     [](const AppRun& run) { ExpectText(run.picture, TextShown::StatsAndHint); }},
    {"KeyPageClosedGoesBackToTheFirst",
     "-input:2=F1,3=H,5=H",
     {{"g_bShowHelp", "1"}, {"g_bShowKeyHelp", "0"}},
     [](const AppRun& run) { ExpectText(run.picture, TextShown::StatsAndHelp); }},
    {"StatsOff",
     "-input:2=F4",
     {{"g_bShowStats", "0"}},
     [](const AppRun& run) { ExpectText(run.picture, TextShown::StatsOffHint); }},
    {"StatsOffHidesTheHintToo",
     "-input:2=F1,3=F4",
     {{"g_bShowHelp", "0"}, {"g_bShowStats", "0"}},
     [](const AppRun& run) { ExpectText(run.picture, TextShown::StatsOffHint); }},
    {"CameraToTopDown", "-input:2=C", {{"g_bAngledCamera", "0"}, {"eye", "0,900,-1"}}, nullptr},
    {"CameraBackToAngled", "-input:2=C,4=C", {{"g_bAngledCamera", "1"}, {"eye", "910,900,-900"}}, nullptr},
    // A resize resets the device: the eye goes back to the mode's start, the
    // mode stays, the panel follows the right edge.
    {"ResizeKeepsTheModeAndResetsTheEye",
     "-input:2=C,4=down:UP,10=up:UP,12=resize:800:600",
     {{"g_bAngledCamera", "0"}, {"eye", "0,900,-1"}, {"g_nDrawCalls", "2"}},
     [](const AppRun& run) {
         ASSERT_EQ(run.picture.nWidth, 800);
         ASSERT_EQ(run.picture.nHeight, 600);
         ExpectPanel(run.picture);
         ExpectText(run.picture, TextShown::StatsAndHelp);
     }},
    {"ArrowKeyMovesTheEye",
     "-input:2=down:UP,10=up:UP",
     {{"g_bAngledCamera", "1"}},
     [](const AppRun& run) {
         EXPECT_GT(Distance(run.Vector("eye"), {910, 900, -900}), 10.0f);
     }},
    {"DeviceRecreatedByF3", "-input:10=F3", {{"g_nDrawCalls", "2"}}, ExpectStartupFrame},
    {"PerAgentAfterF3AndResize",
     "-forcevsversion:2 -input:10=F3,20=resize:640:480",
     {{"g_nDrawCalls", "201"}, {"g_bUseInstancing", "0"}},
     [](const AppRun& run) {
         ASSERT_EQ(run.picture.nWidth, 640);
         EXPECT_GT(CountAgentPixels(run.picture), 10);
     }},
    {"SeparationClickDragsViewAlong",
     std::string("-input:2=") + kClickSeparationMiddle,
     {},
     ExpectViewFollowsSeparation},
    {"SeparationDragDragsViewAlong", std::string("-input:3=") + kDragSeparationRight, {}, ExpectViewFollowsSeparation},
    {"ViewBelowSeparationLeavesSeparation",
     std::string("-input:2=") + kClickViewNearLeft,
     {{"g_fSeparationDistance", "60"}, {"g_fSeparationDistanceSq", "3600"}},
     [](const AppRun& run) {
         const float fView = run.Float("g_fViewDistance");
         EXPECT_LT(fView, 50.0f);
         EXPECT_EQ(run.Float("g_fViewDistanceSq"), fView * fView);
     }},
    {"SeekToGoalOn", std::string("-input:2=") + kClickSeekToGoal, {{"g_bSeekToGoal", "1"}}, nullptr},
    {"PauseKey", "-input:2=PAUSE", {{"timePaused", "1"}}, nullptr},
};

INSTANTIATE_TEST_SUITE_P(, ScriptedRun, testing::ValuesIn(kScriptedRuns), CaseName());

}  // namespace
