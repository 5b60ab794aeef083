// "Restart flock" end to end: settings.ini is replaced while the program runs
// (the probe's -settingsafterframe), then the button reads it again. A good
// file gives a new flock of its size, with the per-instance storage and the
// draw following, while the weights stay as the panel has them; a bad one
// changes nothing at all: the note says why, and the flock that ran goes on as
// if the button had not been pressed.
#include "app_runner.h"
#include "panel_checks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

constexpr int kFrames = 8;

// The run starts with 50 agents in groups of ten; after frame 2, later.ini
// (when written) becomes settings.ini; the goal weight moves at frame 3 and
// the button is pressed at frame 4 when bPress is set.
AppRun RunWithLaterSettings(const std::string& later, bool bPress, const RunLimits& limits = {})
{
    std::string input = std::string(" -input:3=") + kClickGoalWeightAt7;
    if (bPress)
        input += std::string(",4=") + kClickRestartFlock;
    return RunVeloran({.settings = SettingsFor(50),
                       .arguments = FixedFrames(kFrames) + " -settingsafterframe:2=later.ini" + input,
                       .prepare = [&](const ScratchFolder& folder) { folder.WriteFile("later.ini", later); },
                       .limits = limits});
}

TEST(RestartFlock, BuildsTheFlockTheFileAsksForNow)
{
    const AppRun run = RunWithLaterSettings("NumAgents 120\nGroupSize 4\n", true);
    ASSERT_EQ(run.nExitStatus, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.Int("g_nNumAgents"), 120);
    EXPECT_EQ(run.Int("agentCount"), 120);
    EXPECT_EQ(run.Int("g_nGroupSize"), 4);
    EXPECT_EQ(run.Int("g_nDrawCalls"), 2) << "the sky box and one instanced draw of all the new agents";
    EXPECT_EQ(run.globals.at("slider.210"), "7") << "the weights stay as the panel has them";
    EXPECT_EQ(run.Float("g_fGoalWeight"), 7 * 0.1f);
    EXPECT_EQ(run.globals.at("panel.note"), "A new flock of 120 agents from settings.ini");
    EXPECT_EQ(run.globals.at("panel.noteFailed"), "0");
}

TEST(RestartFlock, ABadFileKeepsTheRunningFlock)
{
    struct Case
    {
        const char* szName;
        const char* szLater;
        const char* szReason;
    };
    const Case cases[] = {
        {"no agents", "NumAgents 0\n", "Must specify a positive amount of agents in the Settings INI file"},
        {"group size 1", "NumAgents 80 GroupSize 1\n",
         "Must specify a group size of at least 2 in the Settings INI file"},
        {"group size 1001", "NumAgents 80 GroupSize 1001\n",
         "Must specify a group size of at most 1000 in the Settings INI file"},
        {"too many threads", "NumAgents 80 Threads 300\n", "Must specify at most 256 threads in the Settings INI file"},
        {"comment not closed", "NumAgents 80 // open\n", "Could not find Settings INI file"},
        {"misspelled and no agents", "NumAgnets 80\n",
         "Must specify a positive amount of agents in the Settings INI file"},
        {"seed not a number", "NumAgents 80 Seed 12abc\n",
         "Must specify Seed as a whole number from 0 to 4294967295 in the Settings INI file, not \"12abc\""},
    };
    // The same run without the press: the flock that ran, stepped on.
    const AppRun unpressed = RunWithLaterSettings(cases[0].szLater, false);
    ASSERT_EQ(unpressed.nExitStatus, 0) << unpressed.err;
    for (const Case& c : cases)
    {
        const AppRun run = RunWithLaterSettings(c.szLater, true);
        ASSERT_EQ(run.nExitStatus, 0) << c.szName << ": " << run.err;
        EXPECT_EQ(run.Int("g_nNumAgents"), 50) << c.szName;
        EXPECT_EQ(run.Int("agentCount"), 50) << c.szName;
        EXPECT_EQ(run.globals.at("rootPosition"), unpressed.globals.at("rootPosition")) << c.szName;
        EXPECT_EQ(run.globals.at("crtRandState"), unpressed.globals.at("crtRandState"))
            << c.szName << ": no random number drawn for a flock";
        // The start-up's message without its "Must exit", then the lines of the
        // file's place or its problem (the report writes a line break as \n).
        const std::string& note = run.globals.at("panel.note");
        const size_t nBreak = note.find("\\n");
        EXPECT_EQ(note.substr(0, nBreak), std::string("Restart flock kept the running flock: ") + c.szReason)
            << c.szName;
        EXPECT_NE(nBreak, std::string::npos) << c.szName << ": " << note;
        EXPECT_EQ(run.globals.at("panel.noteFailed"), "1") << c.szName;
    }
}

// Under an address-space limit the largest flock does not fit beside the
// running program, or fits and its drawing (the instance buffer, a copy on
// the heap and a store in the driver) does not: either way the new flock is
// given up, and the one that ran goes on, drawn, as if the button had not been
// pressed. Which of the two 1.5 GB meets depends on the driver's share, which
// grows with the cores.
struct LimitCase
{
    const char* szName;
    long nAddressSpaceMiB;
    const char* szNoteAfterNotEnoughMemory;  // any of the two when null
};

TEST(RestartFlock, AFlockThatCannotRunOrBeDrawnKeepsTheRunningOne)
{
    if (IsSanitizedBuild())
        GTEST_SKIP() << "AddressSanitizer reserves more address space than the limit; the plain build runs this";
    const LimitCase cases[] = {
        {"2 GB: the drawing does not fit", 2000000 / 1024, "to draw 10000000 agents"},
        {"1.5 GB: the flock or its drawing does not fit", 1536, nullptr},
    };
    const std::string later = "NumAgents 10000000\n";
    for (const LimitCase& c : cases)
    {
        const RunLimits limits = {.nAddressSpaceMiB = c.nAddressSpaceMiB, .nTimeoutSeconds = 240};
        const AppRun unpressed = RunWithLaterSettings(later, false, limits);
        ASSERT_EQ(unpressed.nExitStatus, 0) << c.szName << ": " << unpressed.err;
        const AppRun run = RunWithLaterSettings(later, true, limits);
        ASSERT_EQ(run.nExitStatus, 0) << c.szName << ": " << run.err;
        EXPECT_EQ(run.Int("g_nNumAgents"), 50) << c.szName;
        EXPECT_EQ(run.Int("agentCount"), 50) << c.szName;
        EXPECT_EQ(run.Int("g_nDrawCalls"), 2)
            << c.szName << ": the sky box and one instanced draw of the agents that ran";
        EXPECT_EQ(run.globals.at("rootPosition"), unpressed.globals.at("rootPosition")) << c.szName;
        EXPECT_EQ(run.globals.at("crtRandState"), unpressed.globals.at("crtRandState")) << c.szName;
        EXPECT_EQ(run.globals.at("g_vGoal"), unpressed.globals.at("g_vGoal")) << c.szName << ": the goal stays";
        const std::string& note = run.globals.at("panel.note");
        const std::string start = "Restart flock kept the running flock: Not enough memory ";
        EXPECT_EQ(note.substr(0, start.size()), start) << c.szName;
        const std::string end = note.substr(std::min(note.size(), start.size()));
        if (c.szNoteAfterNotEnoughMemory)
            EXPECT_EQ(end, c.szNoteAfterNotEnoughMemory) << c.szName;
        else
            EXPECT_TRUE(end == "to draw 10000000 agents" || end == "for a flock of 10000000 agents")
                << c.szName << ": " << note;
        EXPECT_EQ(run.globals.at("panel.noteFailed"), "1") << c.szName;
    }
}

// A file with a seed builds that seed's flock, and its steps draw as those of
// a run started with it: the restarted flock after its frames is the flock of
// such a run after as many. A file without one goes on from the generator as
// it stands, so the flock is another.
TEST(RestartFlock, ASeedBuildsTheFlockOfARunStartedWithIt)
{
    constexpr int kPressFrame = 4;
    const std::string later = "NumAgents 60\nSeed 9\n";
    const std::string arguments = FixedFrames(kFrames) +
                                  " -settingsafterframe:2=later.ini -input:" + std::to_string(kPressFrame) + "=" +
                                  kClickRestartFlock;
    const auto runWithLater = [&](const std::string& laterText) {
        return RunVeloran({.settings = SettingsFor(50),
                           .arguments = arguments,
                           .prepare = [&](const ScratchFolder& folder) { folder.WriteFile("later.ini", laterText); }});
    };
    const AppRun restarted = runWithLater(later);
    ASSERT_EQ(restarted.nExitStatus, 0) << restarted.err;
    EXPECT_EQ(restarted.globals.at("panel.note"), "A new flock of 60 agents from settings.ini");

    const AppRun started = RunVeloran({.settings = later, .arguments = FixedFrames(kFrames - kPressFrame + 1)});
    ASSERT_EQ(started.nExitStatus, 0) << started.err;
    EXPECT_EQ(restarted.globals.at("rootPosition"), started.globals.at("rootPosition"));
    EXPECT_EQ(restarted.globals.at("crtRandState"), started.globals.at("crtRandState"));

    const AppRun unseeded = runWithLater("NumAgents 60\n");
    ASSERT_EQ(unseeded.nExitStatus, 0) << unseeded.err;
    EXPECT_NE(unseeded.globals.at("rootPosition"), started.globals.at("rootPosition"));
}

}  // namespace
