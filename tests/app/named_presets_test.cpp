// Named presets of the weights: the shipped ones and the user's own files
// (home/.config/veloran/presets/NAME.ini in a scratch run), loaded at start by
// --preset NAME or in turn by the panel's hot key P. A load sets the weights
// alone, sliders and labels with them, and its note names the preset, in
// yellow with every value it could not take as written.
#include "app_runner.h"
#include "case_name.h"
#include "panel_checks.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

struct PresetCase
{
    const char* szName;
    std::string arguments;
    std::string userPreset;  // presets/mine.ini and presets/calm-drift.ini; none when empty
    Texts texts;             // the panel's note among them, "USER" for the user's presets folder
    Floats floats;
};

void PrintTo(const PresetCase& c, std::ostream* pOut)
{
    *pOut << c.szName;
}

class NamedPresets : public testing::TestWithParam<PresetCase>
{
};

TEST_P(NamedPresets, SetTheWeightsAndSayWhichWasLoaded)
{
    const PresetCase& c = GetParam();
    const AppRun run = RunVeloran({.settings = "NumAgents 40 MaxSpeed 20\n",
                                   .arguments = c.arguments + " " + FixedFrames(5),
                                   .prepare = [&](const ScratchFolder& folder) {
                                       if (c.userPreset.empty())
                                           return;
                                       const std::string presets = std::string(kScratchUserFolder) + "/presets";
                                       fs::create_directories(folder.File(presets));
                                       folder.WriteFile(presets + "/mine.ini", c.userPreset);
                                       folder.WriteFile(presets + "/calm-drift.ini", c.userPreset);
                                   }});
    ASSERT_EQ(run.nExitStatus, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.Int("g_nNumAgents"), 40);
    Texts texts = c.texts;
    for (auto& [key, value] : texts)
    {
        const size_t nAt = value.find("USER");
        if (nAt != std::string::npos)
            value.replace(nAt, 4, run.folder + "/" + kScratchUserFolder + "/presets");
    }
    ExpectReported(run, texts, c.floats);
}

const Texts kTightSchools = {{"slider.200", "90"}, {"static.201", "View Distance: 90"},
                             {"slider.202", "25"}, {"slider.204", "300"},
                             {"slider.206", "60"}, {"slider.208", "40"},
                             {"slider.210", "20"}, {"slider.214", "2"},
                             {"slider.216", "60"}, {"static.217", "Max Speed: 60"}};

Texts With(Texts texts, const Texts& more)
{
    texts.insert(texts.end(), more.begin(), more.end());
    return texts;
}

const PresetCase kPresetCases[] = {
    {"ByTheOption",
     "--preset tight-schools",
     "",
     With(kTightSchools,
          {{"panel.note", "Preset tight-schools loaded"}, {"panel.noteWarning", "0"}, {"panel.noteFailed", "0"}}),
     {{"g_fViewDistance", 90.0f}, {"g_fGoalWeight", 2.0f}, {"g_fMaxSpeed", 60.0f}, {"g_fMaxSpeedSq", 3600.0f}}},
    {"TheButtonStartsWithTheFirst",
     std::string("-input:2=") + kPressNextPreset,
     "",
     With(kTightSchools, {{"panel.note", "Preset tight-schools loaded"}}),
     {{"g_fMaxSpeed", 60.0f}}},
    {"TheButtonGoesOnToTheNext",
     std::string("--preset tight-schools -input:2=") + kPressNextPreset,
     "",
     {{"slider.216", "80"}, {"slider.214", "80"}, {"slider.210", "2"}, {"panel.note", "Preset loose-swarms loaded"}},
     {{"g_fMaxSpeed", 80.0f}, {"g_fGoalWeight", 0.2f}}},
    // The user's file gives two weights: the others keep the settings file's.
    {"TheUsersOwnWithAValueOutOfRange",
     "--preset mine",
     "MaxSpeed 33\nWanderWeight 500\n",
     {{"slider.216", "33"},
      {"slider.214", "100"},
      {"slider.204", "788"},
      {"panel.note", "Preset mine loaded\\nUSER/mine.ini: WanderWeight 500: above 100, set to it"},
      {"panel.noteWarning", "1"}},
     {{"g_fMaxSpeed", 33.0f}, {"g_fWanderWeight", 100.0f}, {"g_fSeparationWeight", 788.0f}}},
    {"TheUsersOwnInPlaceOfAShippedOne",
     "--preset calm-drift",
     "MaxSpeed 33\n",
     {{"slider.216", "33"}, {"slider.200", "50"}, {"panel.note", "Preset calm-drift loaded"}},
     {{"g_fMaxSpeed", 33.0f}}},
};

INSTANTIATE_TEST_SUITE_P(, NamedPresets, testing::ValuesIn(kPresetCases), CaseName());

TEST(NamedPresetOption, AnUnknownNameEndsTheRunWithOneLine)
{
    const AppRun run = RunVeloran({.settings = "NumAgents 40\n", .arguments = "--preset nosuch " + FixedFrames(3)});
    EXPECT_EQ(run.nExitStatus, 2);
    EXPECT_EQ(run.err,
              "veloran: --preset nosuch: no such preset (the presets: tight-schools, loose-swarms, calm-drift)\n");
}

}  // namespace
