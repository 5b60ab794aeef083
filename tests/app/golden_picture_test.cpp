// Golden pictures: scenes of the program run headless at a fixed frame time
// with scripted input, their last frames compared with the reference PNGs in
// tests/app/golden. With VELORAN_WRITE_GOLDEN=1 in the environment the same
// runs write the references instead (scripts/update-golden-pictures), so the
// table below is the one list of scenes for both.
#include "app_runner.h"
#include "case_name.h"
#include "picture_difference.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// These machines repeat a picture byte for byte; another Mesa may round a
// shading or blending step differently, by a level or two per channel.
constexpr int kChannelTolerance = 8;
// A different rasteriser may also move a few edge pixels of lines and
// triangles across a pixel boundary, far beyond any channel tolerance: one in a
// thousand pixels may differ. The faults these scenes guard against change
// whole agents, their shading or the debug arrows: 0.3% to 0.9% of a frame.
constexpr double kMostDifferingShare = 0.001;

// The flock the scenes show: the shipped size, written out so that a change to
// the shipped settings.ini does not move the pictures.
constexpr const char* kSettings = "NumAgents 2000\nGroupSize 10\n";

// Flown toward the flock from the start corner: after 111 frames of UP the
// camera faces a group of white agents, large, their lit and normal-mapped
// sides toward it.
constexpr const char* kFlyToLitGroup = "4=down:UP,115=up:UP";
// Draw Debugging, Draw Circles and Draw Wandering, checked once there.
constexpr const char* kCheckDebugDrawing = "117=click:902:94,118=click:902:124,119=click:902:154";

struct GoldenScene
{
    const char* szName;
    int nFrames;
    std::string input;  // the -input: script, none when empty
    std::string options = "";
};

const GoldenScene kScenes[] = {
    {"StartView", 30, ""},
    {"CloseToLitGroup", 125, kFlyToLitGroup},
    {"CloseToLitGroupDebugDrawing", 125, std::string(kFlyToLitGroup) + "," + kCheckDebugDrawing},
    {"TopDown", 30, "4=C"},
    {"CloseToLitGroupPerAgent", 125, kFlyToLitGroup, "-forcevsversion:2"},
    // The plot of a whole minute's measures, in frames of a quarter second (the
    // later frame time given wins), in the window the program opens and in the
    // smallest it is laid out for.
    {"MetricsPlot", 250, "2=M", "-constantframetime:0.25"},
    {"MetricsPlotSmall", 250, "2=M", "-constantframetime:0.25 -width:640 -height:480"},
};

void PrintTo(const GoldenScene& scene, std::ostream* pStream)
{
    *pStream << scene.szName;
}

class GoldenPicture : public testing::TestWithParam<GoldenScene>
{
};

TEST_P(GoldenPicture, MatchesReference)
{
    const GoldenScene& scene = GetParam();
    std::string arguments = FixedFrames(scene.nFrames) + " " + scene.options;
    if (!scene.input.empty())
        arguments += " -input:" + scene.input;
    if (IsWritingGoldenReferences())
    {
        // The program writes the reference itself: byte for byte its own
        // screenshot. The runner splits options at spaces, so the source
        // folder's path must have none.
        const AppRun run = RunVeloran(
            {.settings = kSettings, .arguments = arguments + " -screenshot:" + GoldenReferencePath(scene.szName)});
        ASSERT_EQ(run.nExitStatus, 0) << run.err;
        ASSERT_EQ(run.err, "");
        ASSERT_GT(LoadPicture(GoldenReferencePath(scene.szName)).nWidth, 0)
            << "no picture written to " << GoldenReferencePath(scene.szName);
        return;
    }
    const AppRun run = RunVeloran({.settings = kSettings, .arguments = arguments, .bScreenshot = true});
    ASSERT_EQ(run.nExitStatus, 0) << run.err;
    ASSERT_EQ(run.err, "");
    ASSERT_GT(run.picture.nWidth, 0) << "no screenshot";

    const std::string mismatch = GoldenMismatch(scene.szName, run.picture, kChannelTolerance, kMostDifferingShare);
    EXPECT_TRUE(mismatch.empty()) << mismatch;
}

INSTANTIATE_TEST_SUITE_P(, GoldenPicture, testing::ValuesIn(kScenes), CaseName());

}  // namespace
