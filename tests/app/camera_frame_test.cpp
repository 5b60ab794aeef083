// Framing the agents while following the flock (F): the geometry that puts a
// sphere in the part of the view left of the panel, the sphere the fill's
// pieces measure round the agents, and end to end, every agent inside that part
// of the picture after thousands of frames of a seeking flock, whatever the
// zoom, the window's size or the panel did in between.
#include "app/AgentExtent.h"
#include "app_runner.h"
#include "case_name.h"
#include "render/FlockFraming.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

// ---- The geometry -----------------------------------------------------------

struct RegionCase
{
    const char* szName;
    float fAspect;
    float fRightEdge;
};

void PrintTo(const RegionCase& regionCase, std::ostream* pStream)
{
    *pStream << regionCase.szName;
}

class FramingGeometry : public testing::TestWithParam<RegionCase>
{
};

// A sphere placed as the framing places it projects inside the region and
// touches its nearest edge, with its centre on the region's middle.
TEST_P(FramingGeometry, TheSphereTouchesTheRegionAndCrossesNoEdge)
{
    const RegionCase& regionCase = GetParam();
    D3DXMATRIX mProj;
    D3DXMatrixPerspectiveFovLH(&mProj, 0.785398f, regionCase.fAspect, 1.0f, 100000.0f);
    const FramingRegion region = MakeFramingRegion(mProj, regionCase.fRightEdge);
    const float fRadius = 100.0f;
    const float fDepth = TouchingDepth(region, fRadius);
    // In camera space: the axis passes AxisOffset to the right of the centre.
    const D3DXVECTOR3 vCentre(-AxisOffset(region, fDepth), 0.0f, fDepth);

    const auto Project = [&](const D3DXVECTOR3& v) {
        D3DXVECTOR3 vDevice;
        D3DXVec3TransformCoord(&vDevice, &v, &mProj);
        return vDevice;
    };
    EXPECT_NEAR(Project(vCentre).x, 0.5f * (regionCase.fRightEdge - 1.0f), 1e-4f);

    float fLeast = INFINITY, fMost = -INFINITY, fHighest = 0.0f;
    constexpr int kSteps = 400;
    for (int i = 0; i <= kSteps; ++i)
        for (int j = 0; j < kSteps; ++j)
        {
            const float fPolar = 3.14159265f * static_cast<float>(i) / kSteps;
            const float fAzimuth = 6.2831853f * static_cast<float>(j) / kSteps;
            const D3DXVECTOR3 vOnSphere = vCentre + D3DXVECTOR3(std::sin(fPolar) * std::cos(fAzimuth), std::cos(fPolar),
                                                                std::sin(fPolar) * std::sin(fAzimuth)) *
                                                        fRadius;
            const D3DXVECTOR3 v = Project(vOnSphere);
            fLeast = std::min(fLeast, v.x);
            fMost = std::max(fMost, v.x);
            fHighest = std::max(fHighest, std::abs(v.y));
        }
    constexpr float kWithin = 1e-4f;
    EXPECT_GE(fLeast, -1.0f - kWithin);
    EXPECT_LE(fMost, regionCase.fRightEdge + kWithin);
    EXPECT_LE(fHighest, 1.0f + kWithin);
    // Touches the nearest edge, to the sampling's fineness.
    const float fNearestGap = std::min({fLeast + 1.0f, regionCase.fRightEdge - fMost, 1.0f - fHighest});
    EXPECT_LT(fNearestGap, 2e-3f);
}

const RegionCase kRegionCases[] = {
    {"SquareWholeView", 1.0f, 1.0f},
    {"WideWholeView", 4.0f / 3.0f, 1.0f},
    {"WideLeftOfThePanel", 4.0f / 3.0f, 2.0f * 668.0f / 1024.0f - 1.0f},
    {"WideLeftHalf", 4.0f / 3.0f, 0.0f},
    {"TallLeftOfThePanel", 0.75f, 0.3f},
};

INSTANTIATE_TEST_SUITE_P(, FramingGeometry, testing::ValuesIn(kRegionCases), CaseName());

// ---- The sphere the pieces measure ------------------------------------------

// Positions spread over three pieces, the last one short, one of them far out,
// measured from their mean and from a point between the mean and the far one:
// the sphere is centred on their mean and holds every one of them either way.
TEST(AgentExtentPieces, MergeToASphereAroundTheMeanThatHoldsEveryAgent)
{
    std::vector<Vector3> positions;
    for (int i = 0; i < 2500; ++i)
        positions.emplace_back(std::fmod(i * 37.0f, 300.0f) - 100.0f, std::fmod(i * 11.0f, 50.0f),
                               (i == 1234) ? 900.0f : std::fmod(i * 7.0f, 80.0f));
    Vector3 vSum;
    for (const Vector3& v : positions)
        vSum = vSum + v;
    const Vector3 vMean = vSum * (1.0f / static_cast<float>(positions.size()));

    for (const Vector3& vReference : {vMean, Vector3(vMean.x, vMean.y, 500.0f)})
    {
        std::vector<AgentExtentPiece> pieces(ExtentPieceCount(positions.size()));
        ASSERT_EQ(pieces.size(), 3u);
        for (size_t i = 0; i < positions.size(); ++i)
            AddToExtentPiece(&pieces[i / kAgentsPerExtentPiece], positions[i], vReference);
        const AgentExtent extent = MergeExtentPieces(pieces.data(), pieces.size(), vReference);
        ASSERT_TRUE(extent.bKnown);
        EXPECT_NEAR(extent.vCentre.x, vMean.x, 1e-2f);
        EXPECT_NEAR(extent.vCentre.y, vMean.y, 1e-2f);
        EXPECT_NEAR(extent.vCentre.z, vMean.z, 1e-2f);
        float fFarthest = 0.0f;
        for (const Vector3& v : positions)
            fFarthest =
                std::max(fFarthest, (v - Vector3(extent.vCentre.x, extent.vCentre.y, extent.vCentre.z)).Length());
        EXPECT_GE(extent.fRadius, fFarthest) << "an agent outside the sphere";
    }
    const AgentExtentPiece emptyPiece;
    EXPECT_FALSE(MergeExtentPieces(&emptyPiece, 1, Vector3()).bKnown);
}

// ---- End to end -------------------------------------------------------------

// A small window and flock, one worker, help and statistics off: the frames
// cost what the framing needs and little more.
constexpr int kWidth = 320;
constexpr int kHeight = 240;
constexpr const char* kQuietStart = "1=F1,4=F4";
// The Seek to Goal box, 122 pixels from the window's right edge.
// Seek to Goal in the narrow panel of a window smaller than 1024 x 768: the
// fifth check box of the column 232 pixels from the right edge.
std::string ClickSeekToGoal(int nFrame, int nWidth)
{
    return std::to_string(nFrame) + "=click:" + std::to_string(nWidth - 222) + ":142";
}

struct FrameCase
{
    const char* szName;
    int nFrames;
    std::string input;       // after F at frame 2 and the seek click at frame 3
    int nEndWidth = kWidth;  // the window's width at the end
    bool bPanelShown = true;
    float fZoom = 1.25f;  // the zoom at the end
    std::string options = "";
};

void PrintTo(const FrameCase& frameCase, std::ostream* pStream)
{
    *pStream << frameCase.szName;
}

AppRun RunFraming(const FrameCase& frameCase)
{
    return RunVeloran({.settings = SettingsFor(20),
                       .arguments = FixedFrames(frameCase.nFrames) + " --threads 1 -width:" + std::to_string(kWidth) +
                                    " -height:" + std::to_string(kHeight) + " " + frameCase.options +
                                    " -input:" + kQuietStart + ",2=F," + ClickSeekToGoal(3, kWidth) + frameCase.input});
}

// The normalised device x of the right edge of the part left of the panel: at
// least the window's left half.
float FramedRightEdge(const AppRun& run, int nWidth, bool bPanelShown)
{
    if (!bPanelShown)
        return 1.0f;
    const float fShare = std::max(0.5f, static_cast<float>(run.Int("panelLeft")) / static_cast<float>(nWidth));
    return 2.0f * fShare - 1.0f;
}

class FrameTheAgents : public testing::TestWithParam<FrameCase>
{
};

TEST_P(FrameTheAgents, EveryAgentStaysLeftOfThePanelAndLarge)
{
    const FrameCase& frameCase = GetParam();
    const AppRun run = RunFraming(frameCase);
    ASSERT_EQ(run.nExitStatus, 0) << run.err;
    EXPECT_EQ(run.err, "");
    ASSERT_EQ(run.Int("g_bFollowFlock"), 1);
    ASSERT_EQ(run.Int("g_bSeekToGoal"), 1);
    EXPECT_NEAR(run.Float("g_fFollowZoom"), frameCase.fZoom, 0.03f) << "the zoom stays as the keys left it";

    EXPECT_EQ(run.Int("agentsInView"), 20);
    const auto vLeast = run.Vector("agentsViewLeast");
    const auto vMost = run.Vector("agentsViewMost");
    const float fRightEdge = FramedRightEdge(run, frameCase.nEndWidth, frameCase.bPanelShown);
    EXPECT_GE(vLeast[0], -1.0f);
    EXPECT_LE(vMost[0], fRightEdge) << "an agent under the panel";
    EXPECT_GE(vLeast[1], -1.0f);
    EXPECT_LE(vMost[1], 1.0f);
    EXPECT_GT(vLeast[2], 0.0f);
    EXPECT_LT(vMost[2], 1.0f);
    // The framing adapts to the flock's spread: the agents cover a good part
    // of the framed width or of the height, not a speck in the middle.
    const float fRegionWidth = fRightEdge + 1.0f;
    const float fCover = std::max((vMost[0] - vLeast[0]) / fRegionWidth, (vMost[1] - vLeast[1]) / 2.0f);
    EXPECT_GT(fCover, 0.25f / frameCase.fZoom);
}

const FrameCase kFrameCases[] = {
    // Minutes of a flock that seeks its goal, Up held to the closest zoom,
    // a resize, and Down back to the start zoom.
    {.szName = "TenThousandFramesSeekingZoomedAndResized",
     .nFrames = 10000,
     .input = ",100=down:UP,400=up:UP,3000=resize:400:300,6000=down:DOWN,6019=up:DOWN",
     .nEndWidth = 400,
     .fZoom = 1.25f},
    {.szName = "ClosestZoom", .nFrames = 900, .input = ",100=down:UP,400=up:UP", .fZoom = 1.0f},
    // Two thirds of a second of Down: 2^(2/3) times the start zoom.
    {.szName = "FartherZoom", .nFrames = 900, .input = ",100=down:DOWN,140=up:DOWN", .fZoom = 1.98f},
    {.szName = "Resized", .nFrames = 900, .input = ",300=resize:480:200", .nEndWidth = 480},
    {.szName = "PanelHidden", .nFrames = 900, .input = ",100=U", .bPanelShown = false},
};

INSTANTIATE_TEST_SUITE_P(, FrameTheAgents, testing::ValuesIn(kFrameCases), CaseName());

// --follow starts following at the start view, which the camera then leaves
// for the agents.
TEST(FollowOption, StartsAtTheStartViewAndEasesInToTheAgents)
{
    const std::string arguments = " --follow --threads 1 -width:320 -height:240";
    const AppRun first = RunVeloran({.settings = SettingsFor(20), .arguments = FixedFrames(1) + arguments});
    ASSERT_EQ(first.nExitStatus, 0) << first.err;
    EXPECT_EQ(first.Int("g_bFollowFlock"), 1);
    EXPECT_LT(Distance(first.Vector("eye"), {910.0f, 900.0f, -900.0f}), 1.0f);

    const AppRun later = RunVeloran({.settings = SettingsFor(20), .arguments = FixedFrames(600) + arguments});
    ASSERT_EQ(later.nExitStatus, 0) << later.err;
    EXPECT_EQ(later.Int("agentsInView"), 20);
    EXPECT_GT(Distance(later.Vector("eye"), first.Vector("eye")), 100.0f) << "the eye went to frame the agents";
}

}  // namespace
