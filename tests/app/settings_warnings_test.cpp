// What the settings deserve a word about without stopping the run, told in the
// panel's yellow note after the start and after "Restart flock": every
// misspelled key's hint (on stderr too) and every weight that is not a number
// or lies outside its slider's range, with what it was read as.
#include "app_runner.h"
#include "case_name.h"
#include "panel_checks.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct WarningCase
{
    const char* szName;
    std::string settings;
    std::string later;  // settings.ini from frame 2 on; none when empty
    bool bRestart;      // "Restart flock" clicked at frame 3
    std::string note;   // as the probe reports it: line breaks as \n
    bool bWarning;
    std::string err;
};

void PrintTo(const WarningCase& c, std::ostream* pOut)
{
    *pOut << c.szName;
}

class SettingsWarnings : public testing::TestWithParam<WarningCase>
{
};

TEST_P(SettingsWarnings, AreToldInAYellowNote)
{
    const WarningCase& c = GetParam();
    std::string arguments = FixedFrames(5);
    if (!c.later.empty())
        arguments += " -settingsafterframe:2=later.ini";
    if (c.bRestart)
        arguments += std::string(" -input:3=") + kClickRestartFlock;
    const AppRun run =
        RunVeloran({.settings = c.settings, .arguments = arguments, .prepare = [&](const ScratchFolder& f) {
                        if (!c.later.empty())
                            f.WriteFile("later.ini", c.later);
                    }});
    ASSERT_EQ(run.nExitStatus, 0) << run.err;
    EXPECT_EQ(run.globals.at("panel.note"), c.note);
    EXPECT_EQ(run.globals.at("panel.noteWarning"), c.bWarning ? "1" : "0");
    EXPECT_EQ(run.globals.at("panel.noteFailed"), "0");
    EXPECT_EQ(run.err, c.err);
}

const std::string kBadSettings =
    "NumAgents 50 GroupSzie 4 CohesionWeight abc WanderWeight -3 ViewDistance 5000 GoalWeight 11 MaxSpeed 35\n";
const std::string kBadSettingsLines = "settings.ini: found GroupSzie; did you mean GroupSize?\\n"
                                      "settings.ini: ViewDistance 5000: above 1000, set to it\\n"
                                      "settings.ini: CohesionWeight abc: not a number, read as 0\\n"
                                      "settings.ini: GoalWeight 11: above 10, set to it\\n"
                                      "settings.ini: WanderWeight -3: below 0, set to it";
const std::string kHintLine = "settings.ini: found GroupSzie; did you mean GroupSize?\n";

const WarningCase kWarningCases[] = {
    {"TheStartNamesAMisspelledKeyAndEveryBadWeight", kBadSettings, "", false, kBadSettingsLines, true, kHintLine},
    {"ARestartNamesThemAfterItsOwnLine", kBadSettings, "", true,
     "A new flock of 50 agents from settings.ini\\n" + kBadSettingsLines, true, kHintLine + kHintLine},
    {"ARestartMeetsAMisspellingTheStartDidNotHave", "NumAgents 50\n", "NumAgents 60 GroupSzie 4\n", true,
     "A new flock of 60 agents from settings.ini\\nsettings.ini: found GroupSzie; did you mean GroupSize?", true,
     kHintLine},
    {"GoodSettingsLeaveNoNoteAndARestartGreen", "NumAgents 50 GoalWeight 0.66 MaxSpeed 35\n", "", true,
     "A new flock of 50 agents from settings.ini", false, ""},
};

INSTANTIATE_TEST_SUITE_P(, SettingsWarnings, testing::ValuesIn(kWarningCases), CaseName());

}  // namespace
