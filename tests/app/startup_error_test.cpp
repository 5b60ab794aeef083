// Settings that the program cannot start with: an "Error" line on stderr with
// the reason and a line naming the file (or every path tried), exit status 255
// from the quit request, and no window, device or frame behind it.
#include "app_runner.h"
#include "case_name.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace {

constexpr const char* kNoSettings = "Could not find Settings INI file. Must exit.";
constexpr const char* kNoAgents = "Must specify a positive amount of agents in the Settings INI file. Must exit";
constexpr const char* kSmallGroups = "Must specify a group size of at least 2 in the Settings INI file. Must exit";
constexpr const char* kLargeGroups = "Must specify a group size of at most 1000 in the Settings INI file. Must exit";
constexpr const char* kTooManyAgents = "Must specify at most 10000000 agents in the Settings INI file. Must exit";
constexpr const char* kNegativeThreads = "Must specify a thread count of 0 or more in the Settings INI file. Must exit";
constexpr const char* kTooManyThreads = "Must specify at most 256 threads in the Settings INI file. Must exit";
constexpr const char* kSeedBeyond32Bits = "Must specify Seed as a whole number from 0 to 4294967295 in the Settings "
                                          "INI file, not \"4294967296\". Must exit";
constexpr const char* kFarAgentsDots =
    "Must specify FarAgents as meshes, points, splat or auto in the Settings INI file, not \"dots\". Must exit";

// What the second line of the box says about the file.
enum class FileLine
{
    Tried,     // every path the search tried, the working directory's first
    ReadFrom,  // the file whose values are wrong
    Comment,   // the file and its comment that never ends
};

struct StartupErrorCase
{
    const char* szName;
    std::optional<std::string> settings;
    const char* szError;
    FileLine fileLine;
};

std::string ExpectedFileLine(FileLine fileLine, const std::string& folder)
{
    switch (fileLine)
    {
    case FileLine::Tried: return "Tried " + folder + "/settings.ini, ";
    case FileLine::ReadFrom: return "Read from " + folder + "/settings.ini";
    case FileLine::Comment: return "settings.ini: a comment opened by // is not closed within 1024 words";
    }
    return {};
}

void PrintTo(const StartupErrorCase& errorCase, std::ostream* pStream)
{
    *pStream << errorCase.szName;
}

class StartupError : public testing::TestWithParam<StartupErrorCase>
{
};

TEST_P(StartupError, ReportsTheReasonBeforeAnyFrame)
{
    const StartupErrorCase& errorCase = GetParam();
    const AppRun run = RunVeloran({.settings = errorCase.settings, .arguments = FixedFrames(5)});

    EXPECT_EQ(run.nExitStatus, 255) << run.err;
    // The whole of stderr: no second error, no assertion, no leak report. The
    // paths the search tried after the working directory are the executable's.
    const std::string fileLine = ExpectedFileLine(errorCase.fileLine, run.folder);
    const std::string expected = std::string("Error: ") + errorCase.szError + "\n" + fileLine;
    if (errorCase.fileLine == FileLine::Tried)
        EXPECT_EQ(run.err.substr(0, expected.size()), expected) << run.err;
    else
        EXPECT_EQ(run.err, expected + "\n");
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 2) << run.err;
    // No frame was drawn and no device reset placed the camera.
    EXPECT_EQ(run.Int("g_nDrawCalls"), 0);
    EXPECT_EQ(run.Int("agentCount"), 0);
    EXPECT_FALSE(run.Has("rootPosition")) << "the flock was not built";
    EXPECT_EQ(run.Vector("eye"), (std::array<float, 3>{0.0f, 0.0f, 0.0f}));
}

INSTANTIATE_TEST_SUITE_P(
    , StartupError,
    testing::Values(
        StartupErrorCase{"Missing", std::nullopt, kNoSettings, FileLine::Tried},
        StartupErrorCase{"UnclosedComment", "NumAgents 20\n// a comment that never ends\n", kNoSettings,
                         FileLine::Comment},
        StartupErrorCase{"Empty", "", kNoAgents, FileLine::ReadFrom},
        StartupErrorCase{"GroupSizeOnly", "GroupSize 5\n", kNoAgents, FileLine::ReadFrom},
        StartupErrorCase{"NegativeAgents", "NumAgents -3\n", kNoAgents, FileLine::ReadFrom},
        StartupErrorCase{"AgentsNotANumber", "NumAgents many\n", kNoAgents, FileLine::ReadFrom},
        StartupErrorCase{"GroupsOfOne", "NumAgents 20\nGroupSize 1\n", kSmallGroups, FileLine::ReadFrom},
        StartupErrorCase{"NegativeGroupSize", "NumAgents 20\nGroupSize -4\n", kSmallGroups, FileLine::ReadFrom},
        StartupErrorCase{"GroupsOfAThousandAndOne", "NumAgents 20\nGroupSize 1001\n", kLargeGroups, FileLine::ReadFrom},
        StartupErrorCase{"GroupSizeBeyond32Bits", "NumAgents 20\nGroupSize 99999999999\n", kLargeGroups,
                         FileLine::ReadFrom},
        StartupErrorCase{"TwentyMillionAgents", "NumAgents 20000000\n", kTooManyAgents, FileLine::ReadFrom},
        StartupErrorCase{"AgentsBeyond32Bits", "NumAgents 99999999999\n", kTooManyAgents, FileLine::ReadFrom},
        StartupErrorCase{"NegativeThreads", "NumAgents 20\nThreads -1\n", kNegativeThreads, FileLine::ReadFrom},
        StartupErrorCase{"TooManyThreads", "NumAgents 20\nThreads 257\n", kTooManyThreads, FileLine::ReadFrom},
        StartupErrorCase{"FarAgentsNamesNoMode", "NumAgents 20\nFarAgents dots\n", kFarAgentsDots, FileLine::ReadFrom},
        StartupErrorCase{"SeedBeyond32Bits", "NumAgents 20\nSeed 4294967296\n", kSeedBeyond32Bits, FileLine::ReadFrom}),
    CaseName());

}  // namespace
