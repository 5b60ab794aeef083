// Two hundred window resizes and fifty device re-creations (F3) in one headless
// run of the real program. Every reset must succeed with nothing left alive,
// and the last picture must equal that of a quiet run which resets at the same
// frames by the smallest resize there is: the shared generator is reseeded at
// every reset, so the two flocks fly the same way only then. A reset makes the
// same objects for any flock, and a small flock makes each of them sooner.
#include "picture.h"
#include "program_run.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <future>
#include <string>

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kFirstStormFrame = 2;
constexpr int kResizes = 200;
constexpr int kRecreations = 50;
constexpr int kFramesAfterStorm = 30;
constexpr const char* kSettings = "NumAgents 200\n";

// Sizes a user could drag the window to, the degenerate ones included. Every
// second resize goes back to the start size, so each one changes the size (an
// unchanged size is no reset) and the storm ends where it began.
const char* const kStormSizes[] = {"641:479", "1:1", "1024:768", "97:1033", "2048:64", "300:300", "17:9", "800:2"};

struct Script
{
    std::string input;
    int nLastFrame = 0;
};

// One reset per frame from kFirstStormFrame on: every fifth an F3, the others
// resizes. The quiet script resets at the same frames, by resizing between the
// start size and one pixel wider.
Script MakeScript(bool bStorm)
{
    Script script;
    int nFrame = kFirstStormFrame;
    int nResizes = 0;
    const std::string start = std::to_string(kWidth) + ":" + std::to_string(kHeight);
    const std::string wider = std::to_string(kWidth + 1) + ":" + std::to_string(kHeight);
    for (int nEvent = 0; nEvent < kResizes + kRecreations; ++nEvent, ++nFrame)
    {
        std::string event;
        const bool bAway = nResizes % 2 == 0;
        if (bStorm && nEvent % 5 == 4)
        {
            event = "F3";
        }
        else
        {
            event = "resize:" + (!bAway ? start : bStorm ? std::string(kStormSizes[(nResizes / 2) % 8]) : wider);
            ++nResizes;
        }
        script.input += (script.input.empty() ? "" : ",") + std::to_string(nFrame) + "=" + event;
    }
    script.nLastFrame = nFrame + kFramesAfterStorm;
    return script;
}

ChildRun RunScript(const ScratchFolder& folder, const Script& script)
{
    folder.WriteFile("settings.ini", kSettings);
    RunLimits limits;
    limits.nTimeoutSeconds = 280;
    return RunProgram(folder,
                      {"-width:" + std::to_string(kWidth), "-height:" + std::to_string(kHeight),
                       "-constantframetime:0.0166666667", "-quitafterframe:" + std::to_string(script.nLastFrame),
                       "-screenshot:last.png", "-input:" + script.input},
                      limits);
}

void ExpectCleanRun(const ChildRun& run)
{
    EXPECT_EQ(run.nExitStatus, 0) << run.Describe();
    EXPECT_EQ(run.err.find("DXUT"), std::string::npos) << run.Describe();
    EXPECT_EQ(run.err.find("still alive"), std::string::npos) << run.Describe();
    EXPECT_EQ(run.err.find("Sanitizer"), std::string::npos) << run.Describe();
}

TEST(ResetStorm, EveryResetSucceedsAndTheLastPictureEqualsAQuietRunsPicture)
{
    const Script storm = MakeScript(true);
    const Script quiet = MakeScript(false);
    ASSERT_EQ(storm.nLastFrame, quiet.nLastFrame);

    // The two runs go side by side.
    ScratchFolder stormFolder;
    ScratchFolder quietFolder;
    auto quietRunning = std::async(std::launch::async, RunScript, std::cref(quietFolder), std::cref(quiet));
    const ChildRun stormRun = RunScript(stormFolder, storm);
    const ChildRun quietRun = quietRunning.get();
    ExpectCleanRun(stormRun);
    std::printf("reset storm: %d resizes and %d re-creations in %d frames took %.2f s, peak resident %ld KiB\n",
                kResizes, kRecreations, storm.nLastFrame, stormRun.dSeconds, stormRun.nMaxResidentKiB);
    ExpectCleanRun(quietRun);
    std::printf("quiet run: %d resets in %d frames took %.2f s, peak resident %ld KiB\n", kResizes + kRecreations,
                quiet.nLastFrame, quietRun.dSeconds, quietRun.nMaxResidentKiB);

    const Picture stormPicture = LoadPicture(stormFolder.File("last.png"));
    const Picture quietPicture = LoadPicture(quietFolder.File("last.png"));
    ASSERT_EQ(stormPicture.nWidth, kWidth);
    ASSERT_EQ(stormPicture.nHeight, kHeight);
    ASSERT_EQ(quietPicture.nWidth, kWidth);
    ASSERT_EQ(quietPicture.nHeight, kHeight);
    EXPECT_LE(LargestDifference(stormPicture, quietPicture), 2) << "the last pictures differ";
}

}  // namespace
