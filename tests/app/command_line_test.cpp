// The command line of the real program: the program's options in the Linux
// style and the framework's beside them. Help and version end the run with 0
// on stdout; every bad option ends it with 2 and one line on stderr, before the
// settings are read. The runs have no display and no -headless, so a box that
// a bad option opened would show up as a second line.
#include "app_runner.h"
#include "case_name.h"
#include "probe_runner.h"
#include "program_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Each row is one run of the real program and what it must leave behind. The arguments go to the
// child as they stand, then the exit status, stdout and stderr are compared with the rest of the
// row. The two outputs are held to different standards: stdout by its beginning, stderr to the
// last character.
struct CommandLineCase
{
    const char* szName;
    std::vector<std::string> arguments;
    int nExitStatus;
    // stdout begins with this (help, version); stderr is exactly this.
    std::string outStart;
    std::string err;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it has to stay
// in the namespace of the struct. Without it a failure would show the row as raw bytes.
void PrintTo(const CommandLineCase& c, std::ostream* pOut)
{
    *pOut << c.szName;
}

// The fixture holds no state of its own and only ties the tests to their parameter type, so every
// row runs on a fresh folder and command.
class CommandLine : public testing::TestWithParam<CommandLineCase>
{
};

// Only the first line of the help, so the cases that use it don't change when an option is added.
// The list below that line is checked in CommandLineHelp.
const char kUsage[] = "Usage: veloran [OPTION]...\n";

TEST_P(CommandLine, EndsWithItsOutputAndStatus)
{
    const CommandLineCase& c = GetParam();
    // No settings.ini: an option handled after the settings would end with
    // their error (255) in place of its own.
    ScratchFolder folder;
    // A file that isn't there makes remove return false rather than throw, so this line works
    // whether or not the folder came with settings.
    std::filesystem::remove(folder.File("settings.ini"));
    ChildCommand command;
    // The program's path goes first, as argv[0], and the row's arguments follow as separate
    // elements. That keeps " 5" and "5 " single arguments with their spaces, which the expected
    // messages repeat.
    command.arguments = {ProgramPath()};
    command.arguments.insert(command.arguments.end(), c.arguments.begin(), c.arguments.end());
    command.folder = folder.Path();
    // The help and version rows run under this too, and only one of them passes -headless, so they
    // have to answer before a window is needed.
    command.unset = {"DISPLAY", "WAYLAND_DISPLAY"};
    UseHome(ScratchHome(folder), &command);
    // These rows give no valid frame limit, so a program that wrongly accepted its option might
    // run on; the timeout bounds that.
    const ChildRun run = RunChild(command, {.nTimeoutSeconds = 30});

    // The checks don't stop at the first failure, so a wrong status still comes with both outputs
    // compared.
    EXPECT_EQ(run.nExitStatus, c.nExitStatus) << run.Describe();
    // An empty outStart has to be a case of its own: every string begins with the empty string, so
    // the prefix comparison below would accept any output.
    if (c.outStart.empty())
    {
        EXPECT_EQ(run.out, "");
    }
    else
    {
        // substr stops at the end of a shorter string, so output that is cut off or absent fails
        // the comparison instead of throwing.
        EXPECT_EQ(run.out.substr(0, c.outStart.size()), c.outStart) << run.out;
    }
    EXPECT_EQ(run.err, c.err);
}

// The newline belongs to the expected text because stderr is compared whole; a second line or a
// missing line end fails the case.
std::string BadLine(const std::string& text)
{
    return "veloran: " + text + "\n";
}

// The numeric rows sit just past the limits: 10000001 agents for a largest of 10000000, groups of
// 1 and 1001 for 2 to 1000, 257 threads for 256, and seed 4294967296, which is 2 to the 32nd and
// would wrap to 0 in 32 bits. A value given after an equals sign is reported after a space, so
// "--agents= 5" yields two spaces before the 5. The hint follows the style of the bad option:
// --help for two dashes, -help for one.
INSTANTIATE_TEST_SUITE_P(
    , CommandLine,
    testing::Values(
        CommandLineCase{"Help", {"--help"}, 0, kUsage, ""}, CommandLineCase{"ShortHelp", {"-h"}, 0, kUsage, ""},
        CommandLineCase{"FrameworkHelp", {"-help"}, 0, kUsage, ""},
        CommandLineCase{"HelpAmongOtherOptions", {"-headless", "--agents", "20", "--help"}, 0, kUsage, ""},
        CommandLineCase{"Version", {"--version"}, 0, std::string("veloran ") + VELORAN_VERSION + "\n", ""},
        CommandLineCase{
            "UnknownLongOption", {"--bogus"}, 2, "", BadLine("unknown option --bogus (--help lists the options)")},
        CommandLineCase{
            "UnknownFrameworkOption", {"-bogus"}, 2, "", BadLine("unknown option -bogus (-help lists the options)")},
        CommandLineCase{
            "BadFrameworkValue", {"-width:abc"}, 2, "", BadLine("bad value in -width:abc (-help lists the options)")},
        CommandLineCase{
            "AgentsWithoutValue", {"--agents"}, 2, "", BadLine("--agents needs a value (--help lists the options)")},
        CommandLineCase{
            "NoAgents", {"--agents", "0"}, 2, "", BadLine("--agents 0: not a whole number from 1 to 10000000")},
        CommandLineCase{"AgentsNotANumber",
                        {"--agents=many"},
                        2,
                        "",
                        BadLine("--agents many: not a whole number from 1 to 10000000")},
        CommandLineCase{"AgentsWithTrailingLetters",
                        {"--agents", "12abc"},
                        2,
                        "",
                        BadLine("--agents 12abc: not a whole number from 1 to 10000000")},
        // Only digits: strtol alone would read these as numbers.
        CommandLineCase{"AgentsWithPlusSign",
                        {"--agents", "+5"},
                        2,
                        "",
                        BadLine("--agents +5: not a whole number from 1 to 10000000")},
        CommandLineCase{"AgentsAfterSpace",
                        {"--agents", " 5"},
                        2,
                        "",
                        BadLine("--agents  5: not a whole number from 1 to 10000000")},
        CommandLineCase{
            "AgentsBeforeSpace", {"--agents= 5"}, 2, "", BadLine("--agents  5: not a whole number from 1 to 10000000")},
        CommandLineCase{"AgentsWithTrailingSpace",
                        {"--agents", "5 "},
                        2,
                        "",
                        BadLine("--agents 5 : not a whole number from 1 to 10000000")},
        CommandLineCase{
            "AgentsMinusAlone", {"--agents", "-"}, 2, "", BadLine("--agents -: not a whole number from 1 to 10000000")},
        CommandLineCase{
            "NegativeAgents", {"--agents=-5"}, 2, "", BadLine("--agents -5: not a whole number from 1 to 10000000")},
        CommandLineCase{"AgentsBeyondLong",
                        {"--agents", "99999999999999999999"},
                        2,
                        "",
                        BadLine("--agents 99999999999999999999: not a whole number from 1 to 10000000")},
        CommandLineCase{"GroupSizeWithPlusSign",
                        {"--group-size", "+3"},
                        2,
                        "",
                        BadLine("--group-size +3: not a whole number from 2 to 1000")},
        CommandLineCase{"ThreadsInHexadecimal",
                        {"--threads", "0x2"},
                        2,
                        "",
                        BadLine("--threads 0x2: not a whole number from 0 to 256")},
        CommandLineCase{"FrameworkValueWithPlusSign",
                        {"-quitafterframe:+3"},
                        2,
                        "",
                        BadLine("bad value in -quitafterframe:+3 (-help lists the options)")},
        CommandLineCase{"FrameworkValueAfterSpace",
                        {"-width: 800"},
                        2,
                        "",
                        BadLine("bad value in -width: 800 (-help lists the options)")},
        CommandLineCase{"TooManyAgents",
                        {"--agents", "10000001"},
                        2,
                        "",
                        BadLine("--agents 10000001: not a whole number from 1 to 10000000")},
        CommandLineCase{
            "GroupsOfOne", {"--group-size", "1"}, 2, "", BadLine("--group-size 1: not a whole number from 2 to 1000")},
        CommandLineCase{"GroupsPastTheLargest",
                        {"--group-size", "1001"},
                        2,
                        "",
                        BadLine("--group-size 1001: not a whole number from 2 to 1000")},
        CommandLineCase{
            "NegativeThreads", {"--threads", "-1"}, 2, "", BadLine("--threads -1: not a whole number from 0 to 256")},
        CommandLineCase{
            "TooManyThreads", {"--threads=257"}, 2, "", BadLine("--threads 257: not a whole number from 0 to 256")},
        CommandLineCase{"SeedPastTheLargest",
                        {"--seed", "4294967296"},
                        2,
                        "",
                        BadLine("--seed 4294967296: not a whole number from 0 to 4294967295")},
        CommandLineCase{
            "NegativeSeed", {"--seed=-1"}, 2, "", BadLine("--seed -1: not a whole number from 0 to 4294967295")},
        CommandLineCase{
            "SeedWithoutValue", {"--seed"}, 2, "", BadLine("--seed needs a value (--help lists the options)")},
        CommandLineCase{
            "EmptySettingsPath", {"--settings="}, 2, "", BadLine("--settings needs the path of a settings file")},
        CommandLineCase{"EmptyMetricsPath", {"--metrics="}, 2, "", BadLine("--metrics needs the path of a CSV file")},
        CommandLineCase{"MetricsEveryZero",
                        {"--metrics-every", "0"},
                        2,
                        "",
                        BadLine("--metrics-every 0: not a whole number from 1 to 1000000")},
        CommandLineCase{"MetricsEveryNotANumber",
                        {"--metrics-every=often"},
                        2,
                        "",
                        BadLine("--metrics-every often: not a whole number from 1 to 1000000")},
        // The first bad option is the one reported, wherever it stands.
        CommandLineCase{"BadOptionAfterGoodOnes",
                        {"-headless", "--threads", "2", "--agnets", "5"},
                        2,
                        "",
                        BadLine("unknown option --agnets (--help lists the options)")}),
    CaseName());

// Looks for each option anywhere in the output, so their order and the words around them are free.
// The status and the first line of the help are left to the table above.
TEST(CommandLineHelp, ListsTheProgramsOptionsAndTheFrameworks)
{
    ScratchFolder folder;
    ChildCommand command;
    command.arguments = {ProgramPath(), "--help"};
    command.folder = folder.Path();
    UseHome(ScratchHome(folder), &command);
    const ChildRun run = RunChild(command, {.nTimeoutSeconds = 30});
    // The placeholders are part of what is searched for: renaming PATH or N in the help breaks
    // this list even if the option still works. Each missing option is reported, not just the
    // first.
    for (const char* szOption :
         {"--help", "--version", "--settings PATH", "--agents N", "--group-size N", "--threads N", "--seed N",
          "--metrics FILE", "--metrics-every K", "-headless", "-quitafterframe:N", "-screenshot:PATH", "-input:"})
        EXPECT_NE(run.out.find(szOption), std::string::npos) << szOption << " is missing from\n" << run.out;
}

// Values of the command line in place of the file's, as the flock the probe
// built shows them.
struct OverrideCase
{
    const char* szName;
    // The text of the settings file for the run. A row that leaves out GroupSize expects 10 groups
    // members, the value in force when neither the file nor the command line gives one.
    std::string settings;
    // One string with spaces between the options, unlike the separate elements of CommandLineCase.
    std::string arguments;
    // Compared with two of the probe's values, g_nNumAgents and agentCount, so an override that
    // reached only one of them fails.
    int nAgents;
    int nGroupSize;
};

void PrintTo(const OverrideCase& c, std::ostream* pOut)
{
    *pOut << c.szName;
}

class CommandLineOverride : public testing::TestWithParam<OverrideCase>
{
};

// Takes the rows through RunVeloran instead of a plain child process, because the result is read
// from the probe's values and not from the program's output.
TEST_P(CommandLineOverride, BuildsTheFlockItAsksFor)
{
    const OverrideCase& c = GetParam();
    // The frame options come last and make the run end by itself after three frames.
    const AppRun run = RunVeloran({.settings = c.settings, .arguments = c.arguments + " " + FixedFrames(3)});
    // Stops here on failure, since the values of a run that went wrong would only add misleading
    // errors.
    ASSERT_EQ(run.nExitStatus, 0) << run.err;
    EXPECT_EQ(run.Int("g_nNumAgents"), c.nAgents);
    EXPECT_EQ(run.Int("agentCount"), c.nAgents);
    EXPECT_EQ(run.Int("g_nGroupSize"), c.nGroupSize);
}

// Each override changes one value and must leave the other alone: --agents 35 over 20 agents in
// groups of 4 gives 35 and 4, while --group-size 3 gives 20 and 3. In LastOneWins the 6 has to
// replace both the file's 20 and the earlier 5.
INSTANTIATE_TEST_SUITE_P(, CommandLineOverride,
                         testing::Values(OverrideCase{"FileAlone", "NumAgents 20\nGroupSize 4\n", "", 20, 4},
                                         OverrideCase{"Agents", "NumAgents 20\nGroupSize 4\n", "--agents 35", 35, 4},
                                         OverrideCase{"AgentsAfterEquals", "NumAgents 20\n", "--agents=35", 35, 10},
                                         // The file's bad value is never looked at.
                                         OverrideCase{"AgentsOverABadFile", "NumAgents 0\n", "--agents 12", 12, 10},
                                         OverrideCase{"GroupSize", "NumAgents 20\nGroupSize 4\n", "--group-size 3", 20,
                                                      3},
                                         OverrideCase{"LastOneWins", "NumAgents 20\n", "--agents 5 --agents 6", 6, 10}),
                         CaseName());

// The counts 1 and 3 lie on either side of the file's 2, so taking the smaller or the larger of
// the two numbers would fail one of the runs.
TEST(CommandLineThreads, ReplaceTheFilesCount)
{
    for (const int nThreads : {1, 3})
    {
        const AppRun run = RunVeloran({.settings = "NumAgents 20\nThreads 2\n",
                                       .arguments = "--threads " + std::to_string(nThreads) + " " + FixedFrames(3)});
        ASSERT_EQ(run.nExitStatus, 0) << run.err;
        EXPECT_EQ(run.Int("workers"), nThreads);
    }
}

// The two settings files ask for different flocks, 20 agents and 44, so the count alone tells
// which one was read.
TEST(CommandLineSettings, ReadsTheFileNamedInPlaceOfSettingsIni)
{
    const std::string path = TemporaryPath("other.ini");
    // The stream is a temporary that is destroyed at the end of this statement, which flushes and
    // closes the file before the program opens it. A named stream would need closing first.
    std::ofstream(path) << "NumAgents 44\nGroupSize 4\n";
    const AppRun named =
        RunVeloran({.settings = SettingsFor(20), .arguments = "--settings " + path + " " + FixedFrames(3)});
    ASSERT_EQ(named.nExitStatus, 0) << named.err;
    EXPECT_EQ(named.Int("g_nNumAgents"), 44);

    // A file named but missing is never replaced by the settings.ini beside it.
    const AppRun missing =
        RunVeloran({.settings = SettingsFor(20), .arguments = "--settings " + path + ".gone " + FixedFrames(3)});
    // The status is 255 and not 2: the option itself is well formed, and the run fails only once
    // the settings are read.
    EXPECT_EQ(missing.nExitStatus, 255);
    // The whole of stderr is compared, so the message has to name the path from the command line
    // and nothing may follow it, such as a word about another file tried.
    EXPECT_EQ(missing.err, "Error: Could not find Settings INI file. Must exit.\nTried " + path + ".gone\n");
}

}  // namespace
