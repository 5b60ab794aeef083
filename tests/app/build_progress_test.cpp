// A build of the flock that takes more than half a second says how far it has
// got on stderr, a line for every tenth of the agents placed, and when it has
// ended; a quick build says nothing.
#include "app_runner.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr const char* kProgressLine = "Veloran: building the flock of ";

// Agents that are drawn would take a while on a machine without a GPU; they are
// switched off for the one frame.
constexpr const char* kAgentsOff = " -input:1=click:902:64";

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

}  // namespace
