// Far agents drawn as points, end to end: the mode each FarAgents value gives,
// how many agents a frame draws as points or leaves out from the start view,
// close to the flock, turned away from it and in a smaller window, the draw
// calls of each path, and how little the start view's picture moves when its
// specks become points and the agents outside the view are left out.
#include "app_runner.h"
#include "case_name.h"
#include "picture_difference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

constexpr int kStartFrames = 30;
// Flown toward the flock from the start corner until a group fills the view.
constexpr const char* kFlyToGroup = "4=down:UP,115=up:UP";
// A right drag of 314 pixels across the 3D view: half a turn at 0.01 radians
// a pixel.
constexpr const char* kTurnAway = "2=rdown:300:400,4=move:614:400,5=rup:614:400";

struct FarCountCase
{
    const char* szName;
    std::string settings;
    std::string arguments;
    // The share of the flock drawn as points in the last frame lies in
    // [fLeast, fMost].
    double fLeast;
    double fMost;
    bool bPerAgent = false;
    // The share left out as outside the view lies in [fLeastUnseen, fMostUnseen].
    double fLeastUnseen = 0.0;
    double fMostUnseen = 1.0;
};

void PrintTo(const FarCountCase& countCase, std::ostream* pStream)
{
    *pStream << countCase.szName;
}

const std::string kPoints = "NumAgents 2000\nGroupSize 10\nFarAgents points\n";
const std::string kSplat = "NumAgents 2000\nGroupSize 10\nFarAgents Splat\n";

const FarCountCase kFarCountCases[] = {
    // Meshes are every agent, drawn whether in view or not, as ever.
    {"MeshesAsked", "NumAgents 2000\nFarAgents meshes\n", FixedFrames(kStartFrames), 0.0, 0.0, false, 0.0, 0.0},
    {"MeshesTurnedAway", "NumAgents 2000\nFarAgents meshes\n", FixedFrames(20) + " -input:" + kTurnAway, 0.0, 0.0,
     false, 0.0, 0.0},
    // Twenty thousand meshes take long to draw; the mode shows in any frame.
    {"AutoBelowTheLine", "NumAgents 20000\n", FixedFrames(3), 0.0, 0.0, false, 0.0, 0.0},
    {"AutoAboveTheLine", "NumAgents 20010\nFarAgents AUTO\n", FixedFrames(kStartFrames), 0.5, 1.0, false, 0.1, 0.45},
    // From the start corner nearly every agent in view covers a pixel or two,
    // and the corners of the world's box beside the view hold a share of the
    // flock.
    {"PointsAtTheStart", kPoints, FixedFrames(kStartFrames), 0.5, 1.0, false, 0.1, 0.45},
    {"PointsPerAgentPath", kPoints, FixedFrames(kStartFrames) + " -forcevsversion:2", 0.5, 1.0, true, 0.1, 0.45},
    {"PointsCloseToAGroupPerAgent", kPoints, FixedFrames(125) + " -forcevsversion:2 -input:" + kFlyToGroup, 0.0, 0.8,
     true},
    // Close to a group its agents are meshes again.
    {"PointsCloseToAGroup", kPoints, FixedFrames(125) + " -input:" + kFlyToGroup, 0.0, 0.8},
    // Looking out of the world's corner, away from the flock.
    {"PointsTurnedAway", kPoints, FixedFrames(20) + " -input:" + kTurnAway, 0.0, 0.05, false, 0.95, 1.0},
    {"PointsTurnedAwayPerAgent", kPoints, FixedFrames(20) + " -forcevsversion:2 -input:" + kTurnAway, 0.0, 0.05, true,
     0.95, 1.0},
    // Splatted, the far agents are the same ones, drawn in one pass.
    {"SplatAtTheStart", kSplat, FixedFrames(kStartFrames), 0.5, 1.0, false, 0.1, 0.45},
    {"SplatPerAgentPath", kSplat, FixedFrames(kStartFrames) + " -forcevsversion:2", 0.5, 1.0, true, 0.1, 0.45},
    {"SplatCloseToAGroup", kSplat, FixedFrames(125) + " -input:" + kFlyToGroup, 0.0, 0.8},
    {"SplatTurnedAway", kSplat, FixedFrames(20) + " -input:" + kTurnAway, 0.0, 0.05, false, 0.95, 1.0},
};

class FarAgentCount : public testing::TestWithParam<FarCountCase>
{
};

TEST_P(FarAgentCount, ShareOfPointsInTheLastFrame)
{
    const FarCountCase& countCase = GetParam();
    const AppRun run = RunVeloran({.settings = countCase.settings, .arguments = countCase.arguments});
    ASSERT_EQ(run.nExitStatus, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const double fShare = static_cast<double>(run.Int("g_nFarAgents")) / run.Int("g_nNumAgents");
    EXPECT_GE(fShare, countCase.fLeast);
    EXPECT_LE(fShare, countCase.fMost);
    const double fUnseenShare = static_cast<double>(run.Int("g_nUnseenAgents")) / run.Int("g_nNumAgents");
    EXPECT_GE(fUnseenShare, countCase.fLeastUnseen);
    EXPECT_LE(fUnseenShare, countCase.fMostUnseen);
    // The sky box, then the meshes (one call for the full meshes and one for
    // the small ones, or one each), then one call for all the points.
    const int nFar = run.Int("g_nFarAgents");
    const int nSmall = run.Int("g_nSmallAgents");
    const int nNear = run.Int("g_nNumAgents") - nFar - run.Int("g_nUnseenAgents");
    if (countCase.fMost == 0.0)
    {
        EXPECT_EQ(nSmall, 0) << "every agent a full mesh while no agent is a point";
    }
    const int nInstancedCalls = (nNear - nSmall > 0 ? 1 : 0) + (nSmall > 0 ? 1 : 0);
    const int nMeshCalls = countCase.bPerAgent ? nNear : nInstancedCalls;
    EXPECT_EQ(run.Int("g_nDrawCalls"), 1 + nMeshCalls + (nFar > 0 ? 1 : 0));
}

INSTANTIATE_TEST_SUITE_P(, FarAgentCount, testing::ValuesIn(kFarCountCases), CaseName());

int FarAgentsAfter(const std::string& arguments)
{
    const AppRun run = RunVeloran({.settings = kPoints, .arguments = arguments});
    EXPECT_EQ(run.nExitStatus, 0) << run.err;
    return run.Int("g_nFarAgents");
}

// The line lies where the mesh covers two pixels of radius, so it moves with
// the window's height: in a window half as high more agents fall beyond it,
// and nearer the flock fewer do.
TEST(FarAgentLine, MovesWithTheWindowAndTheEye)
{
    const int nStart = FarAgentsAfter(FixedFrames(kStartFrames));
    const int nSmaller = FarAgentsAfter(FixedFrames(kStartFrames) + " -input:2=resize:512:384");
    const int nCloser = FarAgentsAfter(FixedFrames(60) + " -input:4=down:UP,58=up:UP");
    EXPECT_GT(nSmaller, nStart);
    EXPECT_LT(nCloser, nStart);
}

// A block of the picture whose mean colour moves by more than this many levels
// in a channel would show as a visibly different patch of the flock.
constexpr double kMostBlockShift = 4.0;
constexpr int kBlockSize = 16;
// Pixels differing by more than kChannelTolerance: the specks' single pixels.
constexpr int kChannelTolerance = 8;
constexpr double kMostDifferingShare = 0.01;

// The largest shift of a block's mean red, green or blue between the pictures.
double LargestBlockShift(const Picture& a, const Picture& b)
{
    double fLargest = 0.0;
    for (int y0 = 0; y0 + kBlockSize <= a.nHeight; y0 += kBlockSize)
    {
        for (int x0 = 0; x0 + kBlockSize <= a.nWidth; x0 += kBlockSize)
        {
            for (int nChannel = 0; nChannel < 3; ++nChannel)
            {
                long nSum = 0;
                for (int y = y0; y < y0 + kBlockSize; ++y)
                {
                    for (int x = x0; x < x0 + kBlockSize; ++x)
                        nSum += a.At(x, y)[nChannel] - b.At(x, y)[nChannel];
                }
                fLargest = std::max(fLargest, std::abs(static_cast<double>(nSum)) / (kBlockSize * kBlockSize));
            }
        }
    }
    return fLargest;
}

TEST(FarAgentPicture, StartViewKeepsItsColours)
{
    // Without the statistics, whose triangle count differs.
    const std::string arguments = FixedFrames(kStartFrames) + " -input:2=F4";
    const AppRun meshes =
        RunVeloran({.settings = "NumAgents 2000\nFarAgents meshes\n", .arguments = arguments, .bScreenshot = true});
    const AppRun points = RunVeloran({.settings = kPoints, .arguments = arguments, .bScreenshot = true});
    ASSERT_EQ(meshes.nExitStatus, 0) << meshes.err;
    ASSERT_EQ(points.nExitStatus, 0) << points.err;
    ASSERT_GT(points.Int("g_nFarAgents"), 1000);
    // The same frame but for the one draw of the points.
    EXPECT_EQ(points.Int("g_nDrawCalls"), meshes.Int("g_nDrawCalls") + 1);

    const PictureDifference difference = ComparePictures(points.picture, meshes.picture, kChannelTolerance);
    ASSERT_TRUE(difference.bSameSize);
    EXPECT_LE(difference.DifferingShare(), kMostDifferingShare);
    EXPECT_LE(LargestBlockShift(points.picture, meshes.picture), kMostBlockShift);
    RecordProperty("differingShare", std::to_string(difference.DifferingShare()));
    RecordProperty("largestBlockShift", std::to_string(LargestBlockShift(points.picture, meshes.picture)));
}

struct SplatPictureCase
{
    const char* szName;
    std::string arguments;
};

void PrintTo(const SplatPictureCase& pictureCase, std::ostream* pStream)
{
    *pStream << pictureCase.szName;
}

// Without the statistics, whose frame rate differs.
const SplatPictureCase kSplatPictureCases[] = {
    {"StartView", FixedFrames(kStartFrames) + " -input:2=F4"},
    {"PerAgentPath", FixedFrames(kStartFrames) + " -forcevsversion:2 -input:2=F4"},
    {"SmallerWindow", FixedFrames(kStartFrames) + " -input:2=F4,3=resize:512:384"},
    // Close to a group, its meshes hide the far agents behind them.
    {"CloseToAGroup", FixedFrames(125) + " -input:2=F4," + kFlyToGroup},
};

class SplatPicture : public testing::TestWithParam<SplatPictureCase>
{
};

// The same flock and camera splatted and as points: the same far agents in
// nearly every pixel, and so as close to the meshes' picture as the points are.
TEST_P(SplatPicture, IsThePointsPicture)
{
    const std::string& arguments = GetParam().arguments;
    const AppRun points = RunVeloran({.settings = kPoints, .arguments = arguments, .bScreenshot = true});
    const AppRun splat = RunVeloran({.settings = kSplat, .arguments = arguments, .bScreenshot = true});
    ASSERT_EQ(points.nExitStatus, 0) << points.err;
    ASSERT_EQ(splat.nExitStatus, 0) << splat.err;
    EXPECT_EQ(splat.Int("g_nFarAgents"), points.Int("g_nFarAgents"));
    EXPECT_EQ(splat.Int("g_nDrawCalls"), points.Int("g_nDrawCalls"));
    const PictureDifference difference = ComparePictures(splat.picture, points.picture, kChannelTolerance);
    ASSERT_TRUE(difference.bSameSize);
    EXPECT_LE(difference.DifferingShare(), 0.1 * kMostDifferingShare);
    EXPECT_LE(LargestBlockShift(splat.picture, points.picture), 0.25 * kMostBlockShift);
    RecordProperty("differingShare", std::to_string(difference.DifferingShare()));
}

INSTANTIATE_TEST_SUITE_P(, SplatPicture, testing::ValuesIn(kSplatPictureCases), CaseName());

TEST(FarAgentPicture, SplatKeepsTheStartViewsColours)
{
    const std::string arguments = FixedFrames(kStartFrames) + " -input:2=F4";
    const AppRun meshes =
        RunVeloran({.settings = "NumAgents 2000\nFarAgents meshes\n", .arguments = arguments, .bScreenshot = true});
    const AppRun splat = RunVeloran({.settings = kSplat, .arguments = arguments, .bScreenshot = true});
    ASSERT_EQ(meshes.nExitStatus, 0) << meshes.err;
    ASSERT_EQ(splat.nExitStatus, 0) << splat.err;
    const PictureDifference difference = ComparePictures(splat.picture, meshes.picture, kChannelTolerance);
    ASSERT_TRUE(difference.bSameSize);
    EXPECT_LE(difference.DifferingShare(), kMostDifferingShare);
    EXPECT_LE(LargestBlockShift(splat.picture, meshes.picture), kMostBlockShift);
}

}  // namespace
