// Following the flock (F) end to end: after a few seconds of the flock's
// wandering the agents' mean is still in the middle of the part of the picture
// left of the panel, whatever the
// camera mode, a resize or the user's keys and drags did in between; Up zooms
// in on it, Left and a right drag swing the view around it, and F again puts
// the eye back at the mode's start. Where the eye has room in its box, F (and a
// mode switch while following) frames the whole flock, not only the root.
#include "app_runner.h"
#include "case_name.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <optional>
#include <string>

namespace {

using Vector = std::array<float, 3>;

// Ten seconds: the flock has gathered enough for the eased framing to have
// caught up with it, and the root has moved on by hundreds of units.
constexpr int kFrames = 600;
constexpr Vector kAngledStart = {910.0f, 900.0f, -900.0f};
// Of the half-width and half-height of the view. The camera's centre eases
// toward the agents' mean, which a wandering flock moves slowly.
constexpr float kCentredWithin = 0.01f;

// A drag across the 3D view: 100 pixels right and 50 down, a turn of one
// radian and half a radian.
constexpr const char* kRightDrag = "100=rdown:300:400,104=move:400:450,105=rup:400:450";

struct FollowCase
{
    const char* szName;
    std::string input;
    bool bFollowing = true;
    bool bCentred = true;                      // the agents' mean in the middle of the framed part at the end
    bool bCloser = false;                      // nearer to the root than plain following leaves the eye
    bool bSwung = false;                       // looking along another direction than plain following
    bool bTopDown = false;                     // looking straight down
    std::optional<Vector> eye = std::nullopt;  // exactly where the eye ended
    int nWidth = 320;                          // the window's width at the end
};

void PrintTo(const FollowCase& followCase, std::ostream* pStream)
{
    *pStream << followCase.szName;
}

// In a small window: where the root lies in the picture does not depend on its
// size, and the hundreds of frames are drawn in half the time.
AppRun RunFollowing(const std::string& input)
{
    return RunVeloran(
        {.settings = SettingsFor(50), .arguments = FixedFrames(kFrames) + " -width:320 -height:240 -input:" + input});
}

// The same flock followed with nothing else done: the flock is the same in every
// run, since the camera draws on no random numbers.
const AppRun& PlainFollowing()
{
    static const AppRun s_Run = RunFollowing("2=F");
    return s_Run;
}

float Angle(const Vector& a, const Vector& b)
{
    const float fDot = a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
    return std::acos(std::fmin(1.0f, fDot));
}

class FollowFlock : public testing::TestWithParam<FollowCase>
{
};

TEST_P(FollowFlock, KeepsTheAgentsInTheMiddle)
{
    const FollowCase& followCase = GetParam();
    const AppRun run = RunFollowing(followCase.input);
    ASSERT_EQ(run.nExitStatus, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.Int("g_bFollowFlock"), followCase.bFollowing);

    const Vector vMeanInView = run.Vector("agentsMeanInView");
    if (followCase.bCentred)
    {
        // The part left of the panel, at least the window's left half.
        const float fShare = std::fmax(0.5f, static_cast<float>(run.Int("panelLeft")) / followCase.nWidth);
        EXPECT_NEAR(vMeanInView[0], fShare - 1.0f, kCentredWithin);
        EXPECT_NEAR(vMeanInView[1], 0.0f, kCentredWithin);
        EXPECT_GT(vMeanInView[2], 0.0f) << "the agents are in front of the eye";
    }
    const AppRun& plain = PlainFollowing();
    const float fDistance = Distance(run.Vector("eye"), run.Vector("rootPosition"));
    const float fPlainDistance = Distance(plain.Vector("eye"), plain.Vector("rootPosition"));
    if (followCase.bCloser)
    {
        EXPECT_LT(fDistance, fPlainDistance - 50.0f);
    }
    if (followCase.bSwung)
    {
        EXPECT_GT(Angle(run.Vector("viewDirection"), plain.Vector("viewDirection")), 0.2f);
    }
    if (followCase.bTopDown)
    {
        EXPECT_LT(run.Vector("viewDirection")[1], -0.99f);
    }
    if (followCase.eye)
    {
        EXPECT_EQ(run.Vector("eye"), *followCase.eye);
    }
}

const FollowCase kFollowCases[] = {
    {.szName = "Angled", .input = "2=F"},
    {.szName = "TopDown", .input = "2=C,3=F", .bTopDown = true},
    {.szName = "ModeSwitchedWhileFollowing", .input = "2=F,100=C", .bTopDown = true},
    {.szName = "ResizedWhileFollowing", .input = "2=F,100=resize:800:600", .nWidth = 800},
    {.szName = "UpClosesIn", .input = "2=F,5=down:UP,20=up:UP", .bCloser = true},
    {.szName = "LeftSwingsAround", .input = "2=F,5=down:LEFT,60=up:LEFT", .bSwung = true},
    {.szName = "RightDragSwingsAround", .input = std::string("2=F,") + kRightDrag, .bSwung = true},
    {.szName = "FAgainReturnsToTheStart",
     .input = "2=F,100=F",
     .bFollowing = false,
     .bCentred = false,
     .eye = kAngledStart},
};

INSTANTIATE_TEST_SUITE_P(, FollowFlock, testing::ValuesIn(kFollowCases), CaseName());

struct FramingCase
{
    const char* szName;
    std::string input;
};

void PrintTo(const FramingCase& framingCase, std::ostream* pStream)
{
    *pStream << framingCase.szName;
}

class FollowFraming : public testing::TestWithParam<FramingCase>
{
};

// The flock starts as groups strewn over the whole world, too wide to frame from
// inside the eye's box; after fifteen seconds of quarter-second steps it has
// gathered, and the eye that frames it stays well inside the box.
TEST_P(FollowFraming, ShowsEveryAgent)
{
    const AppRun run =
        RunVeloran({.settings = SettingsFor(50),
                    .arguments = FixedFrames(64, "0.25") + " -width:320 -height:240 -input:" + GetParam().input});
    ASSERT_EQ(run.nExitStatus, 0) << run.err;
    ASSERT_EQ(run.Int("g_bFollowFlock"), 1);
    EXPECT_EQ(run.Int("agentsInView"), run.Int("agentCount"));
}

const FramingCase kFramingCases[] = {
    {"Angled", "60=F"},
    {"TopDown", "2=C,60=F"},
    {"ModeSwitchedWhileFollowing", "58=F,60=C"},
};

INSTANTIATE_TEST_SUITE_P(, FollowFraming, testing::ValuesIn(kFramingCases), CaseName());

}  // namespace
