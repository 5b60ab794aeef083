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
#include <fstream>
#include <functional>
#include <string>

#include <sys/stat.h>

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

// A preset the folder lists but that cannot be read as a file. Each case makes
// its entry at presets/NAME.ini and gives the words the reason holds.
struct UnreadablePreset
{
    const char* szName;
    std::string presetName;
    std::string shownName;  // as messages show it
    std::function<void(const std::string& path)> make;
    const char* szReason;
};

void PrintTo(const UnreadablePreset& c, std::ostream* pOut)
{
    *pOut << c.szName;
}

const UnreadablePreset kUnreadablePresets[] = {
    {"Fifo", "fifo", "fifo", [](const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); }, "a FIFO"},
    {"Folder", "folder", "folder", [](const std::string& path) { fs::create_directory(path); }, "a directory"},
    {"LinkToDevZero", "zero", "zero", [](const std::string& path) { fs::create_symlink("/dev/zero", path); },
     "a character device"},
    // Sparse: two gigabytes of size and none of disk.
    {"OversizeFile", "huge", "huge",
     [](const std::string& path) {
         std::ofstream(path) << "MaxSpeed 33\n";
         fs::resize_file(path, uintmax_t(2) << 30);
     },
     "larger than"},
    {"LinkLoop", "loop", "loop", [](const std::string& path) { fs::create_symlink(fs::path(path).filename(), path); },
     "a loop of symbolic links"},
    // Control bytes in the name, which a terminal would obey (none of them
    // white space, which would split the run's arguments).
    {"NameWithControlBytes",
     "\x1b]0;owned\x07\x01"
     "fifo",
     "\\x1b]0;owned\\x07\\x01fifo", [](const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); },
     "a FIFO"},
};

class UnreadablePresets : public testing::TestWithParam<UnreadablePreset>
{
protected:
    // A run whose presets folder holds the case's entry alone.
    AppRun RunWith(const std::string& arguments) const
    {
        return RunVeloran({.settings = "NumAgents 40\n",
                           .arguments = arguments + " " + FixedFrames(4),
                           .prepare = [&](const ScratchFolder& folder) {
                               const std::string presets = folder.File(std::string(kScratchUserFolder) + "/presets");
                               fs::create_directories(presets);
                               GetParam().make(presets + "/" + GetParam().presetName + ".ini");
                           }});
    }
};

bool HoldsControlBytes(const std::string& text)
{
    for (const char c : text)
    {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            return true;
    }
    return false;
}

TEST_P(UnreadablePresets, AtStartEndTheRunWithOneLine)
{
    const UnreadablePreset& c = GetParam();
    const AppRun run = RunWith("--preset " + c.presetName);
    EXPECT_EQ(run.nExitStatus, 2) << run.err;
    const std::string start = "veloran: --preset " + c.shownName + ": ";
    EXPECT_EQ(run.err.substr(0, start.size()), start) << run.err;
    EXPECT_NE(run.err.find(c.shownName + ".ini: "), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(c.szReason), std::string::npos) << run.err;
    ASSERT_FALSE(run.err.empty());
    EXPECT_EQ(run.err.back(), '\n');
    EXPECT_FALSE(HoldsControlBytes(run.err.substr(0, run.err.size() - 1))) << run.err;
}

// After calm-drift, the last shipped one, P comes to the user's.
TEST_P(UnreadablePresets, ByTheButtonShowARedNoteAndKeepTheWeights)
{
    const UnreadablePreset& c = GetParam();
    const AppRun run = RunWith(std::string("--preset calm-drift -input:2=") + kPressNextPreset);
    ASSERT_EQ(run.nExitStatus, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const std::string& note = run.globals.at("panel.note");
    const std::string start = "Preset " + c.shownName + " not loaded: ";
    EXPECT_EQ(note.substr(0, start.size()), start) << note;
    EXPECT_NE(note.find(c.szReason), std::string::npos) << note;
    EXPECT_FALSE(HoldsControlBytes(note)) << note;
    EXPECT_EQ(run.globals.at("panel.noteFailed"), "1");
    EXPECT_EQ(run.globals.at("slider.216"), "12") << "calm-drift's maximum speed stays";
}

INSTANTIATE_TEST_SUITE_P(, UnreadablePresets, testing::ValuesIn(kUnreadablePresets), CaseName());

// The list of presets that an unknown name's line gives shows the user's names
// escaped, as the unknown name itself.
TEST(NamedPresetOption, NamesAreEscapedInTheUnknownNamesLine)
{
    const AppRun run = RunVeloran({.settings = "NumAgents 40\n",
                                   .arguments = "--preset \x1b]0;no\x07 " + FixedFrames(3),
                                   .prepare = [](const ScratchFolder& folder) {
                                       const std::string presets = std::string(kScratchUserFolder) + "/presets";
                                       fs::create_directories(folder.File(presets));
                                       folder.WriteFile(presets + "/\x1b]0;owned\x07.ini", "MaxSpeed 33\n");
                                   }});
    EXPECT_EQ(run.nExitStatus, 2);
    EXPECT_EQ(run.err, "veloran: --preset \\x1b]0;no\\x07: no such preset (the presets: tight-schools, "
                       "loose-swarms, calm-drift, \\x1b]0;owned\\x07)\n");
}

// A readable preset with control bytes in its name, which P comes to after
// the shipped ones: the note escapes them.
TEST(NamedPresetOption, ANameWithControlBytesIsEscapedInTheNote)
{
    const AppRun run =
        RunVeloran({.settings = "NumAgents 40\n",
                    .arguments = std::string("--preset calm-drift -input:2=") + kPressNextPreset + " " + FixedFrames(4),
                    .prepare = [](const ScratchFolder& folder) {
                        const std::string presets = std::string(kScratchUserFolder) + "/presets";
                        fs::create_directories(folder.File(presets));
                        folder.WriteFile(presets + "/\x1b]0;owned\x07\r.ini", "MaxSpeed 33\n");
                    }});
    ASSERT_EQ(run.nExitStatus, 0) << run.err;
    EXPECT_EQ(run.globals.at("panel.note"), "Preset \\x1b]0;owned\\x07\\r loaded");
    EXPECT_EQ(run.globals.at("slider.216"), "33");
}

}  // namespace
