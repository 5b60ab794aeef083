// The weights in settings.ini end to end: read at start by the names of the
// tunables, rounded and clamped to the sliders; "Save weights" writes them back
// keeping every other word of the file, and a save that fails leaves the file
// as it was; "Default weights" brings back the built-in values, sliders,
// labels, squares and the agents' cruise speed included.
#include "app_runner.h"
#include "case_name.h"
#include "panel_checks.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

const Floats kDefaultFloats = {
    {"g_fViewDistance", 50.0f},       {"g_fViewDistanceSq", 2500.0f},
    {"g_fSeparationDistance", 60.0f}, {"g_fSeparationDistanceSq", 3600.0f},
    {"g_fSeparationWeight", 788.0f},  {"g_fAlignmentWeight", 12.0f},
    {"g_fCohesionWeight", 5.0f},      {"g_fGoalWeight", 5.0f},
    {"g_fWanderWeight", 10.0f},       {"g_fMaxSpeed", 50.0f},
    {"g_fMaxSpeedSq", 2500.0f},
};

struct PresetCase
{
    const char* szName;
    std::string settings;
    Texts texts;
    Floats floats;
};

void PrintTo(const PresetCase& presetCase, std::ostream* pStream)
{
    *pStream << presetCase.szName;
}

class Presets : public testing::TestWithParam<PresetCase>
{
};

TEST_P(Presets, SetTheTunablesAndTheirSliders)
{
    const PresetCase& presetCase = GetParam();
    const AppRun run = RunVeloran({.settings = presetCase.settings, .arguments = FixedFrames(3)});
    ASSERT_EQ(run.nExitStatus, 0) << run.err;
    EXPECT_EQ(run.err, "");
    ExpectReported(run, presetCase.texts, presetCase.floats);
}

const PresetCase kPresetCases[] = {
    {"ReadByTheirNames",
     "NumAgents 50\nViewDistance 70 SeparationDistance 40 SeparationWeight 500 AlignmentWeight 20\n"
     "CohesionWeight 8 GoalWeight 0.7 WanderWeight 3 MaxSpeed 35\n",
     {{"slider.200", "70"},
      {"static.201", "View Distance: 70"},
      {"slider.202", "40"},
      {"slider.204", "500"},
      {"slider.206", "20"},
      {"slider.208", "8"},
      {"slider.210", "7"},
      {"static.211", "Goal weight: 7"},
      {"slider.214", "3"},
      {"slider.216", "35"},
      {"static.217", "Max Speed: 35"}},
     {{"g_fViewDistance", 70.0f},
      {"g_fViewDistanceSq", 4900.0f},
      {"g_fSeparationDistance", 40.0f},
      {"g_fSeparationDistanceSq", 1600.0f},
      {"g_fSeparationWeight", 500.0f},
      {"g_fAlignmentWeight", 20.0f},
      {"g_fCohesionWeight", 8.0f},
      {"g_fGoalWeight", 7 * 0.1f},
      {"g_fWanderWeight", 3.0f},
      {"g_fMaxSpeed", 35.0f},
      {"g_fMaxSpeedSq", 1225.0f}}},
    {"ClampedToTheSlidersRanges",
     "NumAgents 50 SeparationWeight 20000 MaxSpeed 0 ViewDistance -5 GoalWeight 11 CohesionWeight 1e9\n",
     {{"slider.204", "10000"}, {"slider.216", "1"}, {"slider.200", "0"}, {"slider.210", "100"}, {"slider.208", "100"}},
     {{"g_fSeparationWeight", 10000.0f},
      {"g_fMaxSpeed", 1.0f},
      {"g_fMaxSpeedSq", 1.0f},
      {"g_fViewDistance", 0.0f},
      {"g_fViewDistanceSq", 0.0f},
      {"g_fGoalWeight", 100 * 0.1f},
      {"g_fCohesionWeight", 100.0f}}},
    {"RoundedToTheSlidersSteps",
     "NumAgents 50 GoalWeight 0.66 AlignmentWeight 12.5 WanderWeight abc\n",
     {{"slider.210", "7"}, {"slider.206", "13"}, {"slider.214", "0"}},
     {{"g_fGoalWeight", 7 * 0.1f}, {"g_fAlignmentWeight", 13.0f}, {"g_fWanderWeight", 0.0f}}},
    // The panel's coupling is for the slider's moves: a file says what it means.
    {"SeparationPastViewStaysAsWritten",
     "NumAgents 50 ViewDistance 30 SeparationDistance 80\n",
     {{"slider.200", "30"}, {"slider.202", "80"}},
     {{"g_fViewDistance", 30.0f}, {"g_fSeparationDistance", 80.0f}}},
    // As an editor on Windows saves it: a byte-order mark before the first key.
    {"AfterAByteOrderMark",
     "\xEF\xBB\xBFNumAgents 50\r\nMaxSpeed 35\r\n",
     {{"slider.216", "35"}, {"static.217", "Max Speed: 35"}},
     {{"g_fMaxSpeed", 35.0f}}},
    {"AbsentOrCommentedOutKeepTheDefaults",
     "// MaxSpeed 5 GoalWeight 1 // NumAgents 50 maxSPEED 60\n",
     {{"slider.216", "60"}, {"slider.210", "50"}, {"slider.200", "50"}, {"slider.204", "788"}},
     {{"g_fMaxSpeed", 60.0f}, {"g_fGoalWeight", 5.0f}, {"g_fViewDistance", 50.0f}}},
};

INSTANTIATE_TEST_SUITE_P(, Presets, testing::ValuesIn(kPresetCases), CaseName());

const std::string kUsersFile =
    "// My flock: slow, tight groups. //\nNumAgents 50\r\nGroupSize 5\n\nmaxspeed 20 // fast? //\n";

// The goal weight moved to 7 tenths, then saved: every other byte stays, the
// preset read at start is written where it stood, the missing weights follow.
TEST(SaveWeights, WritesTheWeightsAndKeepsTheRestOfTheFile)
{
    const AppRun saved =
        RunVeloran({.settings = kUsersFile,
                    .arguments = FixedFrames(5) + " -input:2=" + kClickGoalWeightAt7 + ",3=" + kClickSaveWeights});
    ASSERT_EQ(saved.nExitStatus, 0) << saved.err;
    EXPECT_EQ(saved.err, "");
    EXPECT_EQ(saved.settingsAfter, "// My flock: slow, tight groups. //\nNumAgents 50\r\nGroupSize 5\n\nmaxspeed 20 // "
                                   "fast? //\nViewDistance 50\r\nSeparationDistance 60\r\nSeparationWeight 788\r\n"
                                   "AlignmentWeight 12\r\nCohesionWeight 5\r\nGoalWeight 0.7\r\nWanderWeight 10\r\n");
    EXPECT_EQ(saved.globals.at("panel.note"), "Weights saved in settings.ini");
    EXPECT_EQ(saved.globals.at("panel.noteFailed"), "0");

    // The saved file starts the next run with the weights it was saved with.
    const AppRun next = RunVeloran({.settings = saved.settingsAfter, .arguments = FixedFrames(3)});
    ASSERT_EQ(next.nExitStatus, 0) << next.err;
    ExpectReported(next, {{"slider.210", "7"}, {"slider.216", "20"}, {"slider.204", "788"}},
                   {{"g_fGoalWeight", 7 * 0.1f}, {"g_fMaxSpeed", 20.0f}});
}

// A key without a value ends the file: the weights go before it, so that they
// pair as written, and the next start reads them.
TEST(SaveWeights, AKeyWithoutAValueStaysLastAndTheWeightsLoad)
{
    const std::string file = "NumAgents 50\nMaxSpeed 20\nThreads\n";
    const AppRun saved =
        RunVeloran({.settings = file,
                    .arguments = FixedFrames(5) + " -input:2=" + kClickGoalWeightAt7 + ",3=" + kClickSaveWeights});
    ASSERT_EQ(saved.nExitStatus, 0) << saved.err;
    EXPECT_EQ(saved.settingsAfter, "NumAgents 50\nMaxSpeed 20\nViewDistance 50\nSeparationDistance 60\n"
                                   "SeparationWeight 788\nAlignmentWeight 12\nCohesionWeight 5\nGoalWeight 0.7\n"
                                   "WanderWeight 10\nThreads\n");
    EXPECT_EQ(saved.globals.at("panel.note"), "Weights saved in settings.ini");

    const AppRun next = RunVeloran({.settings = saved.settingsAfter, .arguments = FixedFrames(3)});
    ASSERT_EQ(next.nExitStatus, 0) << next.err;
    ExpectReported(next, {{"slider.210", "7"}, {"slider.216", "20"}}, {{"g_fGoalWeight", 7 * 0.1f}});
}

struct FailedSaveCase
{
    const char* szName;
    void (*pPrepare)(const ScratchFolder& folder);
    std::string arguments;
    std::string noteEnd;  // how the note ends: the reason
};

// settings.ini links to a file whose name is as long as a name can be, so no
// new file can be made beside it.
void LinkToALongName(const ScratchFolder& folder)
{
    const std::string longName(NAME_MAX, 'n');
    std::filesystem::rename(folder.File("settings.ini"), folder.File(longName));
    std::filesystem::create_symlink(longName, folder.File("settings.ini"));
}

void MakeReadOnly(const ScratchFolder& folder)
{
    std::filesystem::permissions(folder.File("settings.ini"), std::filesystem::perms::owner_read |
                                                                  std::filesystem::perms::group_read |
                                                                  std::filesystem::perms::others_read);
}

void GiveASecondName(const ScratchFolder& folder)
{
    std::filesystem::create_hard_link(folder.File("settings.ini"), folder.File("copy.ini"));
}

// Replaces settings.ini after frame 2 (the probe's -settingsafterframe).
void WriteOpenComment(const ScratchFolder& folder)
{
    folder.WriteFile("later.ini", kUsersFile + "// an open comment\n");
}

// A file that a save may not replace is the run's own only when named: found
// in the working directory it would leave the save to the user's file.
TEST(SaveWeights, AFailedSaveSaysWhyAndLeavesTheFileAsItWas)
{
    const FailedSaveCase cases[] = {
        {"no room for the new file", LinkToALongName, "",
         std::string(NAME_MAX, 'n') + ".saving-XXXXXX: cannot create: File name too long"},
        {"read-only", MakeReadOnly, " --settings settings.ini", "settings.ini: the file is read-only (mode 0444)"},
        {"a second name", GiveASecondName, " --settings settings.ini",
         "settings.ini: the file has 2 hard links, and a new file in its place would part it from the others"},
        {"a comment opened since the start", WriteOpenComment, " -settingsafterframe:2=later.ini",
         "settings.ini: a comment is not closed, and what came after it would be part of it"},
    };
    for (const FailedSaveCase& c : cases)
    {
        const AppRun run = RunVeloran(
            {.settings = kUsersFile,
             .arguments = FixedFrames(5) + c.arguments + " -input:3=" + kClickGoalWeightAt7 + ",4=" + kClickSaveWeights,
             .prepare = c.pPrepare});
        ASSERT_EQ(run.nExitStatus, 0) << c.szName << ": " << run.err;
        const bool bSwapped = c.pPrepare == WriteOpenComment;
        const std::string expectedFile = bSwapped ? kUsersFile + "// an open comment\n" : kUsersFile;
        EXPECT_EQ(run.settingsAfter, expectedFile) << c.szName;
        const std::string& note = run.globals.at("panel.note");
        EXPECT_EQ(note.rfind("Weights not saved, settings.ini is as it was: ", 0), 0u) << c.szName << ": " << note;
        EXPECT_TRUE(note.size() >= c.noteEnd.size() &&
                    note.compare(note.size() - c.noteEnd.size(), std::string::npos, c.noteEnd) == 0)
            << c.szName << ": " << note;
        EXPECT_EQ(run.globals.at("panel.noteFailed"), "1") << c.szName;
    }
}

// Sliders moved every way first: the goal weight, the speed to its minimum,
// the separation past the view distance, which drags the view along. The file's
// own preset is not a default: the built-in values come back.
TEST(DefaultWeights, BringBackTheBuiltInValues)
{
    const AppRun run = RunVeloran({.settings = "NumAgents 50 MaxSpeed 20 GoalWeight 2\n",
                                   .arguments = FixedFrames(8) + " -input:2=" + kClickGoalWeightAt7 +
                                                ",3=click:759:425,4=click:884:245,5=" + kClickDefaultWeights});
    ASSERT_EQ(run.nExitStatus, 0) << run.err;
    ExpectReported(run, kDefaultSliders, kDefaultFloats);
    EXPECT_EQ(run.Float("firstAgentSpeed"), 50.0f) << "agents cruise at the maximum speed again";
    EXPECT_EQ(run.globals.at("panel.note"), "Weights back to their defaults");
}

// The note stays for eight seconds of the frames' time from its first frame.
// A small window keeps the 480 frames short; its panel is the narrow one, at
// x = 400 - 232, with Default weights at y 414 to 438.
TEST(PanelNote, GoesAfterEightSeconds)
{
    struct Case
    {
        int nFrames;
        const char* szNote;
    };
    // Clicked at frame 2, first shown at frame 2: at eight frames a second, 8 s
    // later is frame 2 + 64.
    for (const Case c : {Case{65, "Weights back to their defaults"}, Case{67, ""}})
    {
        const AppRun run = RunVeloran(
            {.settings = SettingsFor(20),
             .arguments = FixedFrames(c.nFrames, "0.125") + " -width:400 -height:500 -input:2=click:220:426"});
        ASSERT_EQ(run.nExitStatus, 0) << run.err;
        EXPECT_EQ(run.globals.at("panel.note"), c.szNote) << c.nFrames << " frames";
    }
}

}  // namespace
