// A build of the flock that takes more than half a second says how far it has
// got on stderr, a line for every tenth of the agents placed, and when it has
// ended; a quick build says nothing.
#include "app_runner.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr const char* kProgressLine = "Veloran: building the flock of ";

// Agents that are drawn would take a while on a machine without a GPU; they are
// switched off for the one frame.
constexpr const char* kAgentsOffInput = "-input:1=click:902:64";
const std::string kAgentsOff = std::string(" ") + kAgentsOffInput;

// 300,000 agents: a few reports of the build's progress, all well within the
// half second.
TEST(BuildProgress, QuickBuildSaysNothing)
{
    const AppRun run = RunVeloran({.settings = SettingsFor(300000), .arguments = FixedFrames(1) + kAgentsOff});
    ASSERT_EQ(run.nExitStatus, 0) << run.err;
    EXPECT_EQ(run.err.find(kProgressLine), std::string::npos) << run.err;
}

// Ten million agents on one thread take more than a second to build here, and
// more than half a second on any machine.
TEST(BuildProgress, LargeFlockShowsEveryTenthAndTheEnd)
{
    const AppRun run =
        RunVeloran({.settings = SettingsFor(10000000) + "Threads 1\n", .arguments = FixedFrames(1) + kAgentsOff});
    ASSERT_EQ(run.nExitStatus, 0) << run.err;
    std::vector<int> percents;
    bool bEnded = false;
    std::istringstream lines(run.err);
    for (std::string line; std::getline(lines, line);)
    {
        if (line.rfind(kProgressLine, 0) != 0)
            continue;
        EXPECT_FALSE(bEnded) << "a line after the end: " << line;
        int nPercent = -1;
        if (std::sscanf(line.c_str(), "Veloran: building the flock of 10000000 agents: %d%%", &nPercent) == 1)
            percents.push_back(nPercent);
        else
            bEnded = line.rfind(std::string(kProgressLine) + "10000000 agents ended after ", 0) == 0;
    }
    EXPECT_TRUE(bEnded) << run.err;
    ASSERT_FALSE(percents.empty()) << run.err;
    for (size_t i = 1; i < percents.size(); ++i)
        EXPECT_EQ(percents[i] / 10, percents[i - 1] / 10 + 1) << "one line a tenth:\n" << run.err;
    EXPECT_EQ(percents.back() / 10, 9) << run.err;
}

// A stop signal during the build at start-up gives the build up at its next
// report, so the run ends at once with the signal's status, not after the
// whole flock and its first frame. The signal is sent once the first progress
// line shows the build under way, whatever the machine's speed.
TEST(BuildProgress, LargeFlockGivesUpOnAStopSignal)
{
    ScratchFolder folder;
    folder.WriteFile("settings.ini", SettingsFor(10000000) + "Threads 1\n");
    ChildProcess program(ProgramCommand(ProgramPath(), folder, {"-quitafterframe:1", kAgentsOffInput}),
                         {.nTimeoutSeconds = 240});
    ASSERT_NE(program.Pid(), 0);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (program.ErrorOutputSoFar().find(kProgressLine) == std::string::npos &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    kill(program.Pid(), SIGTERM);

    const ChildRun run = program.Wait();
    EXPECT_EQ(run.nExitStatus, 128 + SIGTERM) << run.Describe();
    EXPECT_NE(run.err.find(std::string(kProgressLine) + "10000000 agents given up after "), std::string::npos)
        << run.err;
    EXPECT_EQ(run.err.find(" ended after "), std::string::npos) << "the build went on to its end:\n" << run.err;
}

}  // namespace
