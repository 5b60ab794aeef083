// Where the real program finds settings.ini and Data/: the working directory
// first, then beside the executable, in its two parents and in share/veloran
// beside its bin folder. A copy of the program at TREE/prefix/bin/veloran runs
// in TREE/work with the files placed in one folder or another; a misspelled key
// of the file it reads is named with the key it is close to.
#include "app_runner.h"
#include "case_name.h"
#include "probe_runner.h"
#include "program_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr const char* kGoodSettings = "NumAgents 20\n";

// Folders of the tree, relative to it.
constexpr const char* kWork = "work";
constexpr const char* kBin = "prefix/bin";
constexpr const char* kPrefix = "prefix";
constexpr const char* kTreeRoot = ".";
constexpr const char* kShare = "prefix/share/veloran";

struct Placement
{
    const char* szFolder;
    std::string settings;  // settings.ini's text; none when empty
    bool bData = false;
};

struct SearchCase
{
    const char* szName;
    std::vector<Placement> placements;
    int nExitStatus;
    // Folders whose settings.ini the error names, in order ("Tried" when more
    // than one, "Read from" for one); none when the run starts.
    std::vector<const char*> namedFolders;
};

void PrintTo(const SearchCase& c, std::ostream* pOut)
{
    *pOut << c.szName;
}

class SettingsSearch : public testing::TestWithParam<SearchCase>
{
};

std::string SettingsIn(const fs::path& tree, const char* szFolder)
{
    return (tree / szFolder / "settings.ini").lexically_normal().string();
}

TEST_P(SettingsSearch, FindsTheFirstFileInOrder)
{
    const SearchCase& c = GetParam();
    const fs::path tree = TemporaryPath("tree");
    for (const char* szFolder : {kWork, kBin, kShare})
        fs::create_directories(tree / szFolder);
    fs::copy_file(ProgramPath(), tree / kBin / "veloran");
    for (const Placement& placement : c.placements)
    {
        if (!placement.settings.empty())
            std::ofstream(tree / placement.szFolder / "settings.ini") << placement.settings;
        if (placement.bData)
            fs::copy(SourcePath("Data"), tree / placement.szFolder / "Data", fs::copy_options::recursive);
    }

    ChildCommand command;
    command.arguments = {(tree / kBin / "veloran").string(), "-headless", "-noerrormsgboxes", "-quitafterframe:3"};
    command.folder = (tree / kWork).string();
    command.unset = {"DISPLAY", "WAYLAND_DISPLAY"};
    UseHome((tree / "home").string(), &command);
    const ChildRun run = RunChild(command, {.nTimeoutSeconds = 60});

    EXPECT_EQ(run.nExitStatus, c.nExitStatus) << run.Describe();
    if (c.namedFolders.size() > 1)
    {
        std::string tried = "Tried ";
        for (const char* szFolder : c.namedFolders)
            tried += SettingsIn(tree, szFolder) + (szFolder == c.namedFolders.back() ? "\n" : ", ");
        EXPECT_NE(run.err.find("\n" + tried), std::string::npos) << tried << run.Describe();
    }
    else if (c.namedFolders.size() == 1)
    {
        const std::string readFrom = "\nRead from " + SettingsIn(tree, c.namedFolders.front()) + "\n";
        EXPECT_NE(run.err.find(readFrom), std::string::npos) << readFrom << run.Describe();
    }
    else
    {
        EXPECT_EQ(run.err, "");
    }
}

INSTANTIATE_TEST_SUITE_P(
    , SettingsSearch,
    testing::Values(
        SearchCase{"WorkingDirectory", {{kWork, kGoodSettings, true}}, 0, {}},
        SearchCase{"BesideTheProgram", {{kBin, kGoodSettings, true}}, 0, {}},
        SearchCase{"ProgramsParent", {{kPrefix, kGoodSettings, true}}, 0, {}},
        SearchCase{"ProgramsGrandparent", {{kTreeRoot, kGoodSettings, true}}, 0, {}},
        SearchCase{"InstalledShareFolder", {{kShare, kGoodSettings, true}}, 0, {}},
        SearchCase{"SettingsHereDataInstalled", {{kWork, kGoodSettings}, {kShare, "", true}}, 0, {}},
        // A bad file in the working directory is read, never passed over for a
        // good one further on.
        SearchCase{"WorkingDirectoryWins", {{kWork, "NumAgents 0\n"}, {kShare, kGoodSettings, true}}, 255, {kWork}},
        SearchCase{
            "BesideTheProgramBeforeShare", {{kBin, "NumAgents 0\n"}, {kShare, kGoodSettings, true}}, 255, {kBin}},
        SearchCase{"Nowhere", {{kShare, "", true}}, 255, {kWork, kBin, kPrefix, kTreeRoot, kShare}}),
    CaseName());

// The program in the build tree, started from a folder that holds neither
// settings.ini nor Data/ (nor do its parents), reads both from the source tree
// it was built from, last in the search: it draws what it draws beside copies
// of them.
TEST(BuildTreeProgram, FindsItsFilesInTheSourcesFromAnyFolder)
{
    const std::vector<std::string> arguments = {"-constantframetime:0.0166667", "-quitafterframe:5",
                                                "-screenshot:frame.png"};
    const fs::path elsewhere = TemporaryPath("elsewhere");
    fs::create_directories(elsewhere);
    ChildCommand command;
    command.arguments = {ProgramPath(), "-headless", "-noerrormsgboxes"};
    command.arguments.insert(command.arguments.end(), arguments.begin(), arguments.end());
    command.folder = elsewhere.string();
    command.unset = {"DISPLAY", "WAYLAND_DISPLAY"};
    const ChildRun run = RunChild(command, {.nTimeoutSeconds = 60});
    ASSERT_EQ(run.nExitStatus, 0) << run.Describe();
    EXPECT_EQ(run.err, "");

    ScratchFolder beside;
    const ChildRun besideRun = RunProgram(beside, arguments);
    ASSERT_EQ(besideRun.nExitStatus, 0) << besideRun.Describe();
    const Picture picture = LoadPicture((elsewhere / "frame.png").string());
    ASSERT_EQ(picture.nWidth, 1024);
    EXPECT_TRUE(picture == LoadPicture(beside.File("frame.png"))) << "another picture than beside the copies";
}

struct HintCase
{
    const char* szName;
    std::string settings;
    int nExitStatus;
    std::string err;  // the whole of stderr
};

void PrintTo(const HintCase& c, std::ostream* pOut)
{
    *pOut << c.szName;
}

class MisspelledKey : public testing::TestWithParam<HintCase>
{
};

TEST_P(MisspelledKey, IsNamedWithTheKeyItIsCloseTo)
{
    const HintCase& c = GetParam();
    const AppRun run = RunVeloran({.settings = c.settings, .arguments = FixedFrames(3)});
    EXPECT_EQ(run.nExitStatus, c.nExitStatus) << run.err;
    std::string expected = c.err;
    const size_t nFolder = expected.find("FOLDER");
    if (nFolder != std::string::npos)
        expected.replace(nFolder, 6, run.folder);
    EXPECT_EQ(run.err, expected);
}

INSTANTIATE_TEST_SUITE_P(
    , MisspelledKey,
    testing::Values(HintCase{"SwappedLetters", "NumAgnets 20\n", 255,
                             "Error: Must specify a positive amount of agents in the Settings INI file. Must exit\n"
                             "found NumAgnets; did you mean NumAgents?\n"
                             "Read from FOLDER/settings.ini\n"},
                    HintCase{"BesideGoodValues", "NumAgents 20\nGroupSzie 4\n", 0,
                             "settings.ini: found GroupSzie; did you mean GroupSize?\n"},
                    HintCase{"DroppedLetterAnyCase", "NumAgents 20\nthread 2\n", 0,
                             "settings.ini: found thread; did you mean Threads?\n"},
                    HintCase{"KeysInAnyCaseAreNoMistake", "NUMAGENTS 20\ngroupsize 4\n", 0, ""},
                    HintCase{"FarFromEveryKey", "NumAgents 20\nColour red\n", 0, ""}),
    CaseName());

}  // namespace
