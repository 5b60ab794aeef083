// The user's own settings file, FOLDER/home/.config/veloran/settings.ini in a
// scratch run: read over a shipped settings.ini (one a save may not replace),
// its keys in place of that file's, and written by "Save weights", made on the
// first save with the weights alone. A settings.ini of the working directory
// that a save may replace, or the --settings file, is read alone and saved in
// place. A problem in the user's file names that file.
#include "app_runner.h"
#include "case_name.h"
#include "panel_checks.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/types.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

const std::string kWeightsSaved = "ViewDistance 50\nSeparationDistance 60\nSeparationWeight 788\nAlignmentWeight 12\n"
                                  "CohesionWeight 5\nGoalWeight 0.7\nWanderWeight 10\n";

struct SaveTargetCase
{
    const char* szName;
    std::string settings;      // the working directory's settings.ini
    bool bReadOnly;            // settings.ini of mode 0444, as an installed file is to its user
    std::string userSettings;  // the user's file before the run; none when empty
    std::string arguments;     // before the frames and the clicks
    float fMaxSpeed;           // as the files read at start give it
    int nNumAgents;
    // The files after the goal weight was moved to 7 tenths and saved, and the
    // note, "USER" standing for the user's file's path.
    std::string settingsAfter;
    std::string userSettingsAfter;
    std::string note;
};

void PrintTo(const SaveTargetCase& c, std::ostream* pOut)
{
    *pOut << c.szName;
}

std::string WithUserPath(std::string text, const std::string& userPath)
{
    const size_t nAt = text.find("USER");
    return nAt == std::string::npos ? text : text.replace(nAt, 4, userPath);
}

class SaveTarget : public testing::TestWithParam<SaveTargetCase>
{
};

TEST_P(SaveTarget, ReadsTheFilesInOrderAndSavesWhereTheNextStartReads)
{
    const SaveTargetCase& c = GetParam();
    const AppRun run =
        RunVeloran({.settings = c.settings,
                    .arguments = c.arguments + " " + FixedFrames(5) + " -input:2=" + kClickGoalWeightAt7 +
                                 ",3=" + kClickSaveWeights,
                    .prepare = [&](const ScratchFolder& folder) {
                        fs::create_directories(folder.File(kScratchUserFolder));
                        if (!c.userSettings.empty())
                            folder.WriteFile(std::string(kScratchUserFolder) + "/settings.ini", c.userSettings);
                        folder.WriteFile("other.ini", "NumAgents 30 MaxSpeed 25\n");
                        if (c.bReadOnly)
                            fs::permissions(folder.File("settings.ini"),
                                            fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
                    }});
    ASSERT_EQ(run.nExitStatus, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.Float("g_fMaxSpeed"), c.fMaxSpeed);
    EXPECT_EQ(run.Int("g_nNumAgents"), c.nNumAgents);
    const std::string userPath = run.folder + "/" + kScratchUserFolder + "/settings.ini";
    EXPECT_EQ(run.globals.at("panel.note"), WithUserPath(c.note, userPath));
    EXPECT_EQ(run.globals.at("panel.noteFailed"), "0");
    EXPECT_EQ(run.settingsAfter, c.settingsAfter);
    EXPECT_EQ(run.userSettingsAfter, c.userSettingsAfter);
}

const SaveTargetCase kSaveTargetCases[] = {
    {"AReadOnlyShippedFileLeavesTheSaveToANewUsersFile", "NumAgents 50 MaxSpeed 20\n", true, "", "", 20.0f, 50,
     "NumAgents 50 MaxSpeed 20\n", kWeightsSaved + "MaxSpeed 20\n", "Weights saved in USER"},
    {"TheUsersFileOverridesTheShippedOneAndKeepsItsOtherKeys", "NumAgents 50 MaxSpeed 20 GoalWeight 0.3\n", true,
     "NumAgents 40\nmaxspeed 35\n", "", 35.0f, 40, "NumAgents 50 MaxSpeed 20 GoalWeight 0.3\n",
     "NumAgents 40\nmaxspeed 35\n" + kWeightsSaved, "Weights saved in USER"},
    {"AWritableFileOfTheWorkingDirectoryIsReadAloneAndSavedInPlace", "NumAgents 50 MaxSpeed 20\n", false,
     "NumAgents 40 MaxSpeed 35\n", "", 20.0f, 50, "NumAgents 50 MaxSpeed 20\n" + kWeightsSaved,
     "NumAgents 40 MaxSpeed 35\n", "Weights saved in settings.ini"},
    {"TheSettingsOptionsFileIsReadAloneAndSavedInPlace", "NumAgents 50 MaxSpeed 20\n", true,
     "NumAgents 40 MaxSpeed 35\n", "--settings other.ini", 25.0f, 30, "NumAgents 50 MaxSpeed 20\n",
     "NumAgents 40 MaxSpeed 35\n", "Weights saved in other.ini"},
};

INSTANTIATE_TEST_SUITE_P(, SaveTarget, testing::ValuesIn(kSaveTargetCases), CaseName());

TEST(UsersSettingsFile, LiesUnderXdgConfigHomeWhenItIsSet)
{
    ScratchFolder folder;
    const std::string configHome = folder.File("config");
    fs::create_directories(configHome + "/veloran");
    folder.WriteFile("config/veloran/settings.ini", "MaxSpeed 35\n");
    const AppRun run = RunVeloranIn(
        folder,
        {.settings = "NumAgents 50\n",
         .arguments = FixedFrames(3),
         .prepare = [](const ScratchFolder& f) { fs::permissions(f.File("settings.ini"), fs::perms::owner_read); },
         .environment = {"XDG_CONFIG_HOME=" + configHome}});
    ASSERT_EQ(run.nExitStatus, 0) << run.err;
    EXPECT_EQ(run.Float("g_fMaxSpeed"), 35.0f);
}

// A misspelled key of the user's file and a bad value in it are told with the
// user's file named, not the shipped one.
TEST(UsersSettingsFile, ItsProblemsNameIt)
{
    struct ProblemCase
    {
        const char* szUserSettings;
        int nExitStatus;
        const char* szLine;  // after the user's file's path
    };
    const ProblemCase kCases[] = {
        {"GroupSzie 4\n", 0, ": found GroupSzie; did you mean GroupSize?\n"},
        {"NumAgents 0\n", 255, "\n"},
    };
    for (const ProblemCase& c : kCases)
    {
        ScratchFolder folder;
        const AppRun run = RunVeloranIn(
            folder, {.settings = "NumAgents 50\n", .arguments = FixedFrames(3), .prepare = [&](const ScratchFolder& f) {
                         fs::permissions(f.File("settings.ini"), fs::perms::owner_read);
                         fs::create_directories(f.File(kScratchUserFolder));
                         f.WriteFile(std::string(kScratchUserFolder) + "/settings.ini", c.szUserSettings);
                     }});
        EXPECT_EQ(run.nExitStatus, c.nExitStatus) << c.szUserSettings << run.err;
        const std::string userPath = folder.File(kScratchUserFolder) + "/settings.ini";
        const std::string expected = (c.nExitStatus == 0 ? "" : "Read from ") + userPath + c.szLine;
        EXPECT_NE(run.err.find(expected), std::string::npos) << expected << "\nin\n" << run.err;
    }
}

// A save to the user's file that cannot be made changes no file: the first
// one, which fails where no file is, says nothing was written and leaves no
// file; a user's file that is a link to another user's file, or that file
// itself, is refused as root too, whom a planted link (a sudo that keeps HOME)
// would otherwise make rewrite it.
TEST(UsersSettingsFile, ASaveThatCannotBeMadeChangesNoFile)
{
    constexpr uid_t kOther = 1234;
    const std::string kOthersText = "NumAgents 40 // another user's file //\n";
    struct Case
    {
        const char* szName;
        bool bNeedsRoot;
        std::string configHome;  // XDG_CONFIG_HOME; the scratch home's folder when empty
        void (*pPlant)(const ScratchFolder& folder, const std::string& text);
        const char* szNoteStart;  // "USER" for the user's file's path
        const char* szReason;     // found in the note after it
    };
    const Case cases[] = {
        {"a first save where no file can be made", false, "/proc", nullptr,
         "Weights not saved, nothing was written to USER: ", "cannot make the folder"},
        {"a link to another user's file", true, "",
         [](const ScratchFolder& f, const std::string& text) {
             f.WriteFile("others.ini", text);
             ASSERT_EQ(chown(f.File("others.ini").c_str(), kOther, kOther), 0);
             fs::create_symlink(f.File("others.ini"), f.File(std::string(kScratchUserFolder) + "/settings.ini"));
         },
         "Weights not saved, USER is as it was: ", "belongs to user (1234)"},
        {"another user's file", true, "",
         [](const ScratchFolder& f, const std::string& text) {
             const std::string path = std::string(kScratchUserFolder) + "/settings.ini";
             f.WriteFile(path, text);
             ASSERT_EQ(chown(f.File(path).c_str(), kOther, kOther), 0);
         },
         "Weights not saved, USER is as it was: ", "belongs to user (1234)"},
    };
    for (const Case& c : cases)
    {
        if (c.bNeedsRoot && geteuid() != 0)
            continue;  // only root can give a file to another user
        ScratchFolder folder;
        std::vector<std::string> environment;
        if (!c.configHome.empty())
            environment.push_back("XDG_CONFIG_HOME=" + c.configHome);
        const AppRun run = RunVeloranIn(
            folder, {.settings = "NumAgents 50\n",
                     .arguments = FixedFrames(5) + " -input:2=" + kClickGoalWeightAt7 + ",3=" + kClickSaveWeights,
                     .prepare =
                         [&](const ScratchFolder& f) {
                             fs::permissions(f.File("settings.ini"), fs::perms::owner_read);
                             fs::create_directories(f.File(kScratchUserFolder));
                             if (c.pPlant)
                                 c.pPlant(f, kOthersText);
                         },
                     .environment = environment});
        ASSERT_EQ(run.nExitStatus, 0) << c.szName << ": " << run.err;
        const std::string userPath = c.configHome.empty() ? folder.File(kScratchUserFolder) + "/settings.ini"
                                                          : c.configHome + "/veloran/settings.ini";
        const std::string& note = run.globals.at("panel.note");
        EXPECT_EQ(note.rfind(WithUserPath(c.szNoteStart, userPath), 0), 0u) << c.szName << ": " << note;
        EXPECT_NE(note.find(c.szReason), std::string::npos) << c.szName << ": " << note;
        EXPECT_EQ(run.globals.at("panel.noteFailed"), "1") << c.szName;
        if (c.pPlant)
            EXPECT_EQ(run.userSettingsAfter, kOthersText) << c.szName;
        else
            EXPECT_FALSE(fs::exists(fs::symlink_status(userPath))) << c.szName;
        if (c.pPlant == cases[1].pPlant)
        {
            EXPECT_TRUE(fs::is_symlink(folder.File(kScratchUserFolder) + "/settings.ini")) << c.szName;
        }
    }
}

}  // namespace
