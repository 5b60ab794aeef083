// Settings that the program cannot start with: one "Error" line on stderr with
// the reason, exit status 255 from the quit request, and no window, device or
// frame behind it.
#include "app_runner.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

constexpr const char* kNoSettings = "Could not find Settings INI file. Must exit.";
constexpr const char* kNoAgents = "Must specify a positive amount of agents in the Settings INI file. Must exit";
constexpr const char* kSmallGroups = "Must specify a group size of at least 2 in the Settings INI file. Must exit";
constexpr const char* kTooManyAgents = "Must specify at most 10000000 agents in the Settings INI file. Must exit";
constexpr const char* kNegativeThreads = "Must specify a thread count of 0 or more in the Settings INI file. Must exit";
constexpr const char* kTooManyThreads = "Must specify at most 256 threads in the Settings INI file. Must exit";

struct StartupErrorCase
{
    const char* szName;
    std::optional<std::string> settings;
    const char* szError;
};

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
    // The whole of stderr: no second error, no assertion, no leak report.
    EXPECT_EQ(run.err, std::string("Error: ") + errorCase.szError + "\n");
    // No frame was drawn and no device reset placed the camera.
    EXPECT_EQ(run.Int("g_nDrawCalls"), 0);
    EXPECT_EQ(run.Int("g_Agents.size"), 0);
    EXPECT_FALSE(run.Has("rootPosition")) << "the flock was not built";
    EXPECT_EQ(run.Vector("eye"), (std::array<float, 3>{0.0f, 0.0f, 0.0f}));
}

INSTANTIATE_TEST_SUITE_P(
    , StartupError,
    testing::Values(StartupErrorCase{"Missing", std::nullopt, kNoSettings},
                    StartupErrorCase{"UnclosedComment", "NumAgents 20\n// a comment that never ends\n", kNoSettings},
                    StartupErrorCase{"Empty", "", kNoAgents},
                    StartupErrorCase{"GroupSizeOnly", "GroupSize 5\n", kNoAgents},
                    StartupErrorCase{"NegativeAgents", "NumAgents -3\n", kNoAgents},
                    StartupErrorCase{"AgentsNotANumber", "NumAgents many\n", kNoAgents},
                    StartupErrorCase{"GroupsOfOne", "NumAgents 20\nGroupSize 1\n", kSmallGroups},
                    StartupErrorCase{"NegativeGroupSize", "NumAgents 20\nGroupSize -4\n", kSmallGroups},
                    StartupErrorCase{"TwentyMillionAgents", "NumAgents 20000000\n", kTooManyAgents},
                    StartupErrorCase{"AgentsBeyond32Bits", "NumAgents 99999999999\n", kTooManyAgents},
                    StartupErrorCase{"NegativeThreads", "NumAgents 20\nThreads -1\n", kNegativeThreads},
                    StartupErrorCase{"TooManyThreads", "NumAgents 20\nThreads 257\n", kTooManyThreads}),
    [](const testing::TestParamInfo<StartupErrorCase>& info) { return std::string(info.param.szName); });

}  // namespace
