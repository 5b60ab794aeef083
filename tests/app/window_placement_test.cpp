// The window's size and place remembered in the user's settings file: the text
// of the key, and two runs of the program on an X server of their own, the
// first leaving the size it was given, the second opening at it.
#include "app/WindowPlacement.h"

#include "app_runner.h"
#include "case_name.h"
#include "picture.h"
#include "probe_runner.h"
#include "program_run.h"
#include "x_server.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

struct PlacementTextCase
{
    const char* szName;
    std::string text;
    std::optional<WindowPlacement> expected;
};

const PlacementTextCase kPlacementTextCases[] = {
    {"SizeAndPlace", "800x600+10+20", WindowPlacement{10, 20, 800, 600}},
    {"SizeAlone", "800x600", WindowPlacement{CW_USEDEFAULT, CW_USEDEFAULT, 800, 600}},
    {"PlaceLeftAndAboveTheDesktop", "1024x768+-30+-4", WindowPlacement{-30, -4, 1024, 768}},
    {"OneCoordinate", "800x600+10", std::nullopt},
    {"SomethingAfter", "800x600+10+20px", std::nullopt},
    {"SmallerThanThePanel", "200x150+0+0", std::nullopt},
    {"NoSize", "x+0+0", std::nullopt},
    {"Words", "big", std::nullopt},
    {"Empty", "", std::nullopt},
};

class WindowGeometryText : public testing::TestWithParam<PlacementTextCase>
{
};

TEST_P(WindowGeometryText, ReadsTheGeometryOrNothing)
{
    const PlacementTextCase& c = GetParam();
    const std::optional<WindowPlacement> read = ReadWindowPlacement(c.text);
    ASSERT_EQ(read.has_value(), c.expected.has_value()) << c.text;
    if (!read)
        return;
    EXPECT_EQ(read->nWidth, c.expected->nWidth);
    EXPECT_EQ(read->nHeight, c.expected->nHeight);
    EXPECT_EQ(read->nX, c.expected->nX);
    EXPECT_EQ(read->nY, c.expected->nY);
    if (read->nX != CW_USEDEFAULT)
    {
        EXPECT_EQ(WindowPlacementText(*read), c.text) << "written as it is read";
    }
}

INSTANTIATE_TEST_SUITE_P(, WindowGeometryText, testing::ValuesIn(kPlacementTextCases), CaseName());

TEST(WindowPlacementRun, TheNextRunOpensAtTheSizeTheLastOneEndedWith)
{
    if (!IsXvfbInstalled())
        GTEST_SKIP() << "Xvfb is not installed";
    const ScratchFolder folder;
    const std::string program = "HOME=" + ScratchHome(folder) + " " + ProgramPath() +
                                " -noerrormsgboxes -constantframetime:0.0166667 -quitafterframe:5";
    // Both runs' ends are told on stdout.
    folder.WriteFile("runs.sh", "cd " + folder.Path() + "\n" + program + " -width:700 -height:500 && " + program +
                                    " -screenshot:" + folder.File("second.png") + " && echo ran=yes\n");
    const XServer server;
    ASSERT_TRUE(server.IsRunning()) << server.Failure();
    const ChildRun run = server.Run("sh " + folder.File("runs.sh"), {.nTimeoutSeconds = 100});
    ASSERT_NE(run.out.find("ran=yes"), std::string::npos) << run.out << run.err;
    const std::string userSettings = folder.ReadFile(std::string(kScratchUserFolder) + "/settings.ini");
    EXPECT_NE(userSettings.find("Window 700x500+"), std::string::npos) << userSettings;
    const Picture second = LoadPicture(folder.File("second.png"));
    EXPECT_EQ(second.nWidth, 700);
    EXPECT_EQ(second.nHeight, 500);
}

TEST(WindowPlacementRun, AHeadlessRunRemembersNothing)
{
    const AppRun run =
        RunVeloran({.settings = SettingsFor(20), .arguments = FixedFrames(3) + " -width:700 -height:500"});
    ASSERT_EQ(run.nExitStatus, 0) << run.err;
    EXPECT_EQ(run.userSettingsAfter, "");
}

}  // namespace
