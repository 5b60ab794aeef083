// A whole frame allocates nothing: once start-up is done, frame move and frame
// render, the flock's workers included, make no heap call in any drawing mode.
// Asked to, the probe counts every operator new, malloc, calloc and realloc from
// its twentieth present to its last, and tells the program's calls from those of
// the GL driver (llvmpipe allocates in its own libraries and threads, which is
// not ours) by their call stacks; it reports the stacks of the program's.
#include "app_runner.h"
#include "case_name.h"
#include "probe_frame_heap_calls.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr int kFrames = 60;

struct FrameHeapCase
{
    const char* szName;
    std::string settings;
    std::string arguments;  // after the fixed frames; input before frame 20 sets the mode
};

void PrintTo(const FrameHeapCase& heapCase, std::ostream* pStream)
{
    *pStream << heapCase.szName;
}

// The stacks the probe kept of the program's heap calls, one per line.
std::string OurStacks(const AppRun& run)
{
    std::string text;
    for (const auto& [key, value] : run.globals)
    {
        if (key.rfind("heap.ours.stack.", 0) == 0)
            text += value + "\n";
    }
    return text;
}

class FrameHeap : public testing::TestWithParam<FrameHeapCase>
{
};

TEST_P(FrameHeap, NoHeapCallOfOursAfterStartUp)
{
    const FrameHeapCase& heapCase = GetParam();
    const AppRun run =
        RunVeloran({.settings = heapCase.settings,
                    .arguments = FixedFrames(kFrames) + " " + kCountFrameHeapCallsOption + " " + heapCase.arguments});

    ASSERT_EQ(run.nExitStatus, 0) << run.err;
    EXPECT_EQ(run.err, "");
    if (run.Int("heap.counting") == 0)
        GTEST_SKIP() << "AddressSanitizer's allocator takes the place of the probe's counting";
    ASSERT_EQ(run.Int("heap.countedFrames"), kFrames - kFramesBeforeHeapCounting);
    RecordProperty("driverHeapCalls", run.globals.at("heap.driver"));
    EXPECT_EQ(run.Int("heap.ours"), 0) << "heap calls of ours in " << kFrames - kFramesBeforeHeapCounting
                                       << " frames (the GL driver made " << run.globals.at("heap.driver")
                                       << "); the first of them, innermost frame first:\n"
                                       << OurStacks(run);
}

const std::string kFlock = SettingsFor(200);
constexpr const char* kSmallWindow = "-width:320 -height:240";

const FrameHeapCase kFrameHeapCases[] = {
    {"Instanced", kFlock, ""},
    {"PerAgent", kFlock, "-forcevsversion:2"},
    // Debug lines, circles, wander targets and the goal's sphere: every agent's
    // pictures take the same calls, and each is slow for the GL driver, so a
    // smaller flock shows them all.
    {"EveryDebugDrawing", SettingsFor(50), "-input:2=click:902:94,3=click:902:124,4=click:902:154,5=click:902:184"},
    {"AgentsOff", kFlock, "-input:2=click:902:64"},
    {"TopDownWithoutHelp", kFlock, "-input:2=C,3=F1"},
    // Following: the fill's extent pieces, their merge and the eased framing.
    {"FollowingAndZooming", kFlock, "-input:2=F,25=down:UP,40=up:UP"},
    {"StatsOff", kFlock, "-input:2=F4"},
    // The measures every frame on the workers, their ring and the plot's lines.
    {"MetricsPlot", kFlock, "-input:2=M"},
    // A paused frame fills the instance records on the workers without a step.
    {"Paused", kFlock, "-input:2=PAUSE"},
    // The camera moved and turned while the frames are counted.
    {"CameraMovingAndTurning", kFlock, "-input:2=down:UP,25=rdown:300:400,30=move:350:420,40=rup:350:420"},
    // A slider clicked while the frames are counted: its value, label and follow-up.
    {"SliderMoved", kFlock, "-input:30=click:884:245,40=click:768:215"},
    // The step and the fill split among the workers; what the driver takes to
    // draw the meshes grows with the window, what the program does not.
    {"LargeFlockOnFourWorkers", SettingsFor(4000) + "Threads 4\n", kSmallWindow},
    {"LargeFlockOnTheMainThread", SettingsFor(4000) + "Threads 1\n", kSmallWindow},
    // Far agents split from near ones and drawn as points, on both paths.
    {"FarAgentsAsPoints", SettingsFor(4000) + "FarAgents points\n", ""},
    {"FarAgentsAsPointsPerAgent", kFlock + "FarAgents points\n", "-forcevsversion:2"},
    // Flown into the flock while the frames are counted, so that agents cross
    // from points to the small mesh and on to the full one, on both paths.
    {"SmallMeshesFlyingIn", SettingsFor(4000) + "FarAgents points\n", "-input:2=down:UP"},
    {"SmallMeshesFlyingInPerAgent", kFlock + "FarAgents points\n", "-forcevsversion:2 -input:2=down:UP"},
    // The splat's image and texture are made with the device's reset, also
    // after a resize before the frames are counted, and emptied and filled in
    // place.
    {"FarAgentsSplatted", SettingsFor(4000) + "FarAgents splat\n", ""},
    {"FarAgentsSplattedPerAgent", kFlock + "FarAgents splat\n", "-forcevsversion:2"},
    {"FarAgentsSplattedAfterAResize", SettingsFor(4000) + "FarAgents splat\n", "-input:5=resize:640:480"},
    {"FarAgentsSplattedPaused", SettingsFor(4000) + "FarAgents splat\n", "-input:2=PAUSE"},
};

INSTANTIATE_TEST_SUITE_P(, FrameHeap, testing::ValuesIn(kFrameHeapCases), CaseName());

}  // namespace
