// The camera end to end: keys and mouse buttons through the framework's message
// path, then where the eye ended, where it looks and the projection's aspect
// ratio. The angled view turns with the right button only and the top-down view
// not at all; the eye stays in its box of half-size 975; a device reset (a
// resize) sets the projection for the new back buffer and puts the eye back at
// the mode's start, and so does a tap of Home shorter than a frame.
#include "app_runner.h"
#include "case_name.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <utility>

namespace {

using Vector = std::array<float, 3>;

constexpr Vector kAngledStart = {910.0f, 900.0f, -900.0f};
constexpr Vector kTopDownStart = {0.0f, 900.0f, -1.0f};
constexpr float kBoxHalfSize = 975.0f;
constexpr const char* kLongFrame = "0.05";

// Drags across the 3D view, well left of the panel: 100 pixels right and 50
// down, a turn of one radian and half a radian at 0.01 radians per pixel.
constexpr const char* kRightDrag = "rdown:300:400,4=move:400:450,5=rup:400:450";
constexpr const char* kLeftDrag = "ldown:300:400,4=move:400:450,5=lup:400:450";

struct CameraCase
{
    const char* szName;
    std::string input;
    int nFrames = 10;
    std::string frameSeconds = kSixtiethOfASecond;
    std::optional<bool> turned = std::nullopt;                 // whether the view turned away from the start
    std::optional<std::pair<int, float>> edge = std::nullopt;  // the axis the eye ran along and where it stopped
    std::optional<Vector> eye = std::nullopt;                  // exactly where the eye ended
    std::optional<float> aspect = std::nullopt;                // of the projection
};

void PrintTo(const CameraCase& cameraCase, std::ostream* pStream)
{
    *pStream << cameraCase.szName;
}

Vector Direction(const Vector& from, const Vector& to)
{
    const Vector d = {to[0] - from[0], to[1] - from[1], to[2] - from[2]};
    const float fLength = std::hypot(d[0], d[1], d[2]);
    return {d[0] / fLength, d[1] / fLength, d[2] / fLength};
}

float AngleBetween(const Vector& a, const Vector& b)
{
    return std::acos(std::clamp(a[0] * b[0] + a[1] * b[1] + a[2] * b[2], -1.0f, 1.0f));
}

class CameraRun : public testing::TestWithParam<CameraCase>
{
};

TEST_P(CameraRun, EndsAsTheInputLeftIt)
{
    const CameraCase& cameraCase = GetParam();
    const AppRun run = RunVeloran(
        {.settings = SettingsFor(50),
         .arguments = FixedFrames(cameraCase.nFrames, cameraCase.frameSeconds) + " -input:" + cameraCase.input});

    ASSERT_EQ(run.nExitStatus, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const Vector vEye = run.Vector("eye");
    if (cameraCase.turned)
    {
        // Both modes start looking at the origin; the eye does not move here.
        const Vector vStart = run.Int("g_bAngledCamera") ? kAngledStart : kTopDownStart;
        EXPECT_EQ(vEye, vStart);
        const float fTurn = AngleBetween(run.Vector("viewDirection"), Direction(vStart, {0, 0, 0}));
        if (*cameraCase.turned)
            EXPECT_GT(fTurn, 0.3f) << "the drag turns the view";
        else
            EXPECT_LT(fTurn, 1e-3f) << "the drag leaves the view alone";
    }
    if (cameraCase.edge)
    {
        EXPECT_EQ(vEye[cameraCase.edge->first], cameraCase.edge->second) << "axis " << cameraCase.edge->first;
    }
    if (cameraCase.eye)
    {
        EXPECT_EQ(vEye, *cameraCase.eye);
    }
    if (cameraCase.aspect)
    {
        EXPECT_NEAR(run.Float("projAspect"), *cameraCase.aspect, 1e-5f);
    }
}

// Held from frame 3 to the end of the run: long enough to cross the box.
std::string HoldFromFrame3(const char* szKey, bool bTopDown)
{
    return std::string(bTopDown ? "2=C," : "") + "3=down:" + szKey;
}

const CameraCase kCameraCases[] = {
    {.szName = "LeftDragDoesNotTurn", .input = std::string("3=") + kLeftDrag, .turned = false},
    {.szName = "RightDragTurns", .input = std::string("3=") + kRightDrag, .turned = true},
    {.szName = "RightDragInTopDownDoesNotTurn", .input = std::string("2=C,3=") + kRightDrag, .turned = false},
    {.szName = "RightDragTurnsBackInTheAngledMode", .input = std::string("1=C,2=C,3=") + kRightDrag, .turned = true},
    // The reset sets the right button for the projection's sake; the top-down
    // mode applied after it takes it away again.
    {.szName = "RightDragInTopDownAfterResetDoesNotTurn",
     .input = std::string("1=C,2=resize:800:600,3=") + kRightDrag,
     .turned = false},
    // At 1170 units a second the eye crosses the box in under two seconds;
    // frames of a twentieth of a second give it nearly three in few frames.
    {.szName = "TopDownStrafeRightStopsAtTheBox",
     .input = HoldFromFrame3("RIGHT", true),
     .nFrames = 54,
     .frameSeconds = kLongFrame,
     .edge = {{0, kBoxHalfSize}},
     .eye = Vector{kBoxHalfSize, 900.0f, -1.0f}},
    {.szName = "TopDownStrafeLeftStopsAtTheBox",
     .input = HoldFromFrame3("LEFT", true),
     .nFrames = 54,
     .frameSeconds = kLongFrame,
     .edge = {{0, -kBoxHalfSize}},
     .eye = Vector{-kBoxHalfSize, 900.0f, -1.0f}},
    {.szName = "TopDownForwardStopsAtTheFloorOfTheBox",
     .input = HoldFromFrame3("UP", true),
     .nFrames = 54,
     .frameSeconds = kLongFrame,
     .edge = {{1, -kBoxHalfSize}}},
    {.szName = "AngledBackStopsAtTheTopOfTheBox",
     .input = HoldFromFrame3("DOWN", false),
     .nFrames = 54,
     .frameSeconds = kLongFrame,
     .edge = {{1, kBoxHalfSize}}},
    // A scripted key press goes down and up before the frame that sees it, as
    // a quick tap does between two frames at a low frame rate.
    {.szName = "HomeTappedBetweenFramesResetsTheAngledEye",
     .input = "2=down:UP,10=up:UP,12=HOME",
     .nFrames = 20,
     .eye = kAngledStart},
    {.szName = "HomeTappedBetweenFramesResetsTheTopDownEye",
     .input = "2=C,3=down:RIGHT,10=up:RIGHT,12=HOME",
     .nFrames = 20,
     .eye = kTopDownStart},
    {.szName = "ResizeSetsTheAspectAndResetsTheAngledEye",
     .input = "2=down:UP,10=up:UP,12=resize:1000:500",
     .nFrames = 20,
     .eye = kAngledStart,
     .aspect = 2.0f},
    {.szName = "ResizeSetsTheAspectAndResetsTheTopDownEye",
     .input = "2=C,3=down:RIGHT,10=up:RIGHT,12=resize:1000:500",
     .nFrames = 20,
     .eye = kTopDownStart,
     .aspect = 2.0f},
};

INSTANTIATE_TEST_SUITE_P(, CameraRun, testing::ValuesIn(kCameraCases), CaseName());

}  // namespace
