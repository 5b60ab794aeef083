// Fitting a remembered window to the screens: values far off each edge, the
// ones X's 16-bit coordinates wrap to, sizes larger than any screen, and
// desktops of several screens, some not at 0,0.
#include "platform/dxut/dxut_window_fit.h"

#include "platform/win32/win32_handles.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace {

struct FitCase
{
    const char* szName;
    std::vector<DXUTScreen> screens;
    DXUTRect window;
    DXUTRect fitted;
};

const DXUTScreen kSmallScreen = {{0, 0, 800, 600}, {0, 0, 800, 600}};
// A panel along the top takes 32 pixels of it.
const DXUTScreen kScreenWithPanel = {{0, 0, 1600, 1200}, {0, 32, 1600, 1168}};
// Two screens side by side, the second with a dock along its bottom, and a
// third left of the first, at negative coordinates.
const DXUTScreen kLeftScreen = {{0, 0, 1920, 1080}, {0, 0, 1920, 1080}};
const DXUTScreen kRightScreen = {{1920, 0, 1280, 1024}, {1920, 0, 1280, 984}};
const DXUTScreen kScreenLeftOfTheFirst = {{-1280, 0, 1280, 1024}, {-1280, 0, 1280, 1024}};
const std::vector<DXUTScreen> kTwoScreens = {kLeftScreen, kRightScreen};

const FitCase kFitCases[] = {
    {"OnTheScreen", {kSmallScreen}, {100, 50, 400, 300}, {100, 50, 400, 300}},
    {"ExactlyTheScreen", {kSmallScreen}, {0, 0, 800, 600}, {0, 0, 800, 600}},
    {"PartlyOffTheRightAndBottomStays", {kSmallScreen}, {700, 500, 400, 300}, {700, 500, 400, 300}},
    {"TooLittleShownOnTheRight", {kSmallScreen}, {737, 537, 400, 300}, {736, 536, 400, 300}},
    {"FarOffTheLeftAndTop", {kSmallScreen}, {-99999, -99999, 320, 320}, {0, 0, 320, 320}},
    {"FarOffTheRightAndBottom", {kSmallScreen}, {99999, 99999, 320, 320}, {736, 536, 320, 320}},
    {"FarOffTheLeftOnly", {kSmallScreen}, {-99999, 200, 320, 320}, {0, 200, 320, 320}},
    {"FarOffTheBottomOnly", {kSmallScreen}, {200, 99999, 320, 320}, {200, 536, 320, 320}},
    // Where X puts -99999 and what +2147483647 comes back from it as.
    {"WhereSixteenBitsWrapMinus99999", {kSmallScreen}, {31073, 31073, 320, 320}, {736, 536, 320, 320}},
    {"WrappedToMinusOne", {kSmallScreen}, {-1, -1, 320, 320}, {0, 0, 320, 320}},
    {"TheIntsEnds", {kSmallScreen}, {INT_MAX, -INT_MAX, 640, 480}, {736, 0, 640, 480}},
    {"LargerThanTheScreen", {kSmallScreen}, {0, 0, 16384, 16384}, {0, 0, 800, 600}},
    {"LargerAndFarOff", {kSmallScreen}, {INT_MAX, INT_MAX, 16384, 16384}, {736, 536, 800, 600}},
    {"OneSideLarger", {kSmallScreen}, {10, 10, 1024, 480}, {10, 10, 800, 480}},
    {"NarrowerThanTheLeastShown", {kSmallScreen}, {790, 590, 40, 30}, {760, 570, 40, 30}},
    {"DesktopsPlaceKeptAndSizeFitted",
     {kSmallScreen},
     {CW_USEDEFAULT, CW_USEDEFAULT, 16384, 16384},
     {CW_USEDEFAULT, CW_USEDEFAULT, 800, 600}},
    {"UnderThePanel", {kScreenWithPanel}, {0, 0, 1600, 1200}, {0, 32, 1600, 1168}},
    {"NoUsablePartTold", {{{0, 0, 800, 600}, {0, 0, 0, 0}}}, {-50, -50, 1024, 768}, {0, 0, 800, 600}},
    {"OnTheSecondScreen", kTwoScreens, {3000, 100, 800, 600}, {3000, 100, 800, 600}},
    {"AcrossTwoScreensStaysOnTheFirst", kTwoScreens, {1500, 100, 1000, 600}, {1500, 100, 1000, 600}},
    {"LargerThanTheSecondScreen", kTwoScreens, {2000, 0, 16384, 16384}, {2000, 0, 1280, 984}},
    {"FarRightGoesToTheSecondScreen", kTwoScreens, {99999, 100, 800, 600}, {3136, 100, 800, 600}},
    {"FarAboveTheSecondScreen", kTwoScreens, {2500, -99999, 800, 600}, {2500, 0, 800, 600}},
    {"BelowTheSecondScreensDock", kTwoScreens, {2500, 1000, 800, 600}, {2500, 920, 800, 600}},
    {"InTheFirstScreensCornerBelowTheSecond", kTwoScreens, {1900, 1050, 320, 320}, {1856, 1016, 320, 320}},
    {"DesktopsPlaceOnTheFirstScreen",
     kTwoScreens,
     {CW_USEDEFAULT, CW_USEDEFAULT, 16384, 16384},
     {CW_USEDEFAULT, CW_USEDEFAULT, 1920, 1080}},
    {"FarLeftGoesToTheScreenAtNegativeCoordinates",
     {kLeftScreen, kScreenLeftOfTheFirst},
     {-99999, 500, 1600, 1200},
     {-1280, 500, 1280, 1024}},
    {"ScreensWithoutAnAreaAreNoScreens",
     {{{0, 0, 0, 0}, {0, 0, 0, 0}}, kRightScreen},
     {-99999, -99999, 320, 320},
     {1920, 0, 320, 320}},
    {"NoScreenLeavesTheWindow", {{{0, 0, 0, 0}, {0, 0, 0, 0}}}, {-99999, 5, 16384, 320}, {-99999, 5, 16384, 320}},
};

TEST(DXUTWindowFit, OpensOnAScreenWithItsTitleBarShownAndNoLargerThanIt)
{
    for (const FitCase& c : kFitCases)
    {
        SCOPED_TRACE(c.szName);
        const DXUTRect fitted = DXUTFitWindowToScreens(c.window, c.screens);
        EXPECT_EQ(fitted.nX, c.fitted.nX);
        EXPECT_EQ(fitted.nY, c.fitted.nY);
        EXPECT_EQ(fitted.nWidth, c.fitted.nWidth);
        EXPECT_EQ(fitted.nHeight, c.fitted.nHeight);
        // What is written back from a fitted window reads back as it was.
        const DXUTRect again = DXUTFitWindowToScreens(fitted, c.screens);
        EXPECT_EQ(again.nX, fitted.nX);
        EXPECT_EQ(again.nY, fitted.nY);
        EXPECT_EQ(again.nWidth, fitted.nWidth);
        EXPECT_EQ(again.nHeight, fitted.nHeight);
    }
}

}  // namespace
