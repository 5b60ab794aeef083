// The window's size and place remembered in the user's settings file: the text
// of the key; two runs of the program on an X server of their own, the first
// leaving the size it was given, the second opening at it; and hostile
// remembered values, which open on the screen and are written back fitted.
#include "app/WindowPlacement.h"

#include "app_runner.h"
#include "case_name.h"
#include "picture.h"
#include "platform/dxut/dxut_window_fit.h"
#include "probe_runner.h"
#include "program_run.h"
#include "x_server.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace {

// Table-driven checks of the remembered window geometry, from its text form up to whole runs of
// the program. The text cases pass strings through ReadWindowPlacement and, where a place was
// given, back through WindowPlacementText. The run tests share one path: ProgramLine builds the
// command, RunScriptOnServer runs it on an X server made for that test, and RememberedText reads
// the settings file left in the scratch home. What carries over from one run to the next is that
// file, so a scratch folder must outlive the runs that share it. The headless tests go through
// RunVeloran instead and look at the settings it hands back.
struct PlacementTextCase
{
    const char* szName;
    std::string text;
    // Empty when the text must be refused as a whole; no part of a bad text is kept.
    std::optional<WindowPlacement> expected;
    const char* szWritten = nullptr;  // how the placement is written where that is not the text read
};

// Coordinates beyond the int are clamped, not wrapped: -4294967297 is -(2^32 + 1), which would
// wrap to -1, but must read as -INT_MAX. Sides are refused instead of clamped: 16384 is accepted
// and 16385 is not.
const PlacementTextCase kPlacementTextCases[] = {
    {"SizeAndPlace", "800x600+10+20", WindowPlacement{10, 20, 800, 600}},
    {"SizeAlone", "800x600", WindowPlacement{CW_USEDEFAULT, CW_USEDEFAULT, 800, 600}},
    {"PlaceLeftAndAboveTheDesktop", "1024x768+-30+-4", WindowPlacement{-30, -4, 1024, 768}},
    {"FarOffTheDesktop", "320x320+-99999+-99999", WindowPlacement{-99999, -99999, 320, 320}},
    {"TheIntsLargest", "320x320+2147483647+2147483647", WindowPlacement{INT_MAX, INT_MAX, 320, 320}},
    // Not CW_USEDEFAULT, the int's least: a place given is never the desktop's choice.
    {"TheIntsLeast", "320x320+-2147483648+0", WindowPlacement{-INT_MAX, 0, 320, 320}, "320x320+-2147483647+0"},
    {"BeyondTheInt", "320x320+99999999999999999999999+-4294967297", WindowPlacement{INT_MAX, -INT_MAX, 320, 320},
     "320x320+2147483647+-2147483647"},
    {"PlusSigns", "800x600++10++20", WindowPlacement{10, 20, 800, 600}, "800x600+10+20"},
    {"LargestSides", "16384x16384", WindowPlacement{CW_USEDEFAULT, CW_USEDEFAULT, 16384, 16384}},
    {"TwoSigns", "800x600+--10+20", std::nullopt},
    {"SignWithoutDigits", "800x600+-+20", std::nullopt},
    {"SignedSide", "800x+600+0+0", std::nullopt},
    {"SpaceInside", "800x 600+0+0", std::nullopt},
    {"SideLargerThanAnyScreen", "16385x600", std::nullopt},
    {"SideBeyondEveryInt", "99999999999999999999999x600", std::nullopt},
    {"OneCoordinate", "800x600+10", std::nullopt},
    {"SomethingAfter", "800x600+10+20px", std::nullopt},
    {"SmallerThanThePanel", "200x150+0+0", std::nullopt},
    {"NoSize", "x+0+0", std::nullopt},
    {"Words", "big", std::nullopt},
    {"Empty", "", std::nullopt},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// struct; without it a failing case is printed as raw bytes.
void PrintTo(const PlacementTextCase& c, std::ostream* pStream)
{
    *pStream << c.szName;
}

class WindowGeometryText : public testing::TestWithParam<PlacementTextCase>
{
};

TEST_P(WindowGeometryText, ReadsTheGeometryOrNothing)
{
    const PlacementTextCase& c = GetParam();
    const std::optional<WindowPlacement> read = ReadWindowPlacement(c.text);
    // Fatal, because the lines below dereference both optionals. Once the two agree, an empty read
    // also means an empty expectation, and the case is done.
    ASSERT_EQ(read.has_value(), c.expected.has_value()) << c.text;
    if (!read)
        return;
    EXPECT_EQ(read->nWidth, c.expected->nWidth);
    EXPECT_EQ(read->nHeight, c.expected->nHeight);
    EXPECT_EQ(read->nX, c.expected->nX);
    EXPECT_EQ(read->nY, c.expected->nY);
    // A size without a place is not written back here, so "800x600" is checked for reading alone.
    if (read->nX != CW_USEDEFAULT)
    {
        EXPECT_EQ(WindowPlacementText(*read), c.szWritten ? c.szWritten : c.text) << "written as it is read";
    }
}

INSTANTIATE_TEST_SUITE_P(, WindowGeometryText, testing::ValuesIn(kPlacementTextCases), CaseName());

// The program as the user starts it, with its user's files in the folder's
// scratch home, at 60 frames a second.
std::string ProgramLine(const ScratchFolder& folder)
{
    // By the XDG convention an inherited XDG_CONFIG_HOME takes precedence over HOME, and could
    // lead the run to the settings of whoever runs the tests.
    return "env -u XDG_CONFIG_HOME HOME=" + ScratchHome(folder) + " " + ProgramPath() +
           " -noerrormsgboxes -constantframetime:0.0166667";
}

ChildRun RunScriptOnServer(const XServer& server, const ScratchFolder& folder, const std::string& script)
{
    // Passing the script through a file lets its quotes, dollar signs and line breaks reach sh as
    // written.
    folder.WriteFile("run.sh", "cd " + folder.Path() + "\n" + script);
    // Longer than the 60 seconds the hostile cases give xdotool to find the window, so that when
    // none shows the script can still get to its kill and its exit line.
    return server.Run("sh " + folder.File("run.sh"), {.nTimeoutSeconds = 100});
}

std::string RememberedText(const ScratchFolder& folder)
{
    return folder.ReadFile(std::string(kScratchUserFolder) + "/settings.ini");
}

TEST(WindowPlacementRun, TheNextRunOpensAtTheSizeTheLastOneEndedWith)
{
    if (!IsXvfbInstalled())
        GTEST_SKIP() << "Xvfb is not installed";
    const XServer server;
    ASSERT_TRUE(server.IsRunning()) << server.Failure();
    const ScratchFolder folder;
    const std::string program = ProgramLine(folder) + " -quitafterframe:5";
    // The second run is given no size, so a 700x500 picture can come only from what the first one
    // left. The && chain prints ran=yes only when both runs exit with 0.
    const ChildRun run = RunScriptOnServer(server, folder,
                                           program + " -width:700 -height:500 && " + program +
                                               " -screenshot:" + folder.File("second.png") + " && echo ran=yes\n");
    ASSERT_NE(run.out.find("ran=yes"), std::string::npos) << run.out << run.err;
    const std::string userSettings = RememberedText(folder);
    // The plus sign ends the height, so 700x5000 would not match, and shows that a place was
    // written too; its numbers are left open.
    EXPECT_NE(userSettings.find("Window 700x500+"), std::string::npos) << userSettings;
    const Picture second = LoadPicture(folder.File("second.png"));
    EXPECT_EQ(second.nWidth, 700);
    EXPECT_EQ(second.nHeight, 500);
}

// The screen of the hostile cases' X server.
constexpr int kScreenWidth = 800;
constexpr int kScreenHeight = 600;

struct HostileWindowCase
{
    const char* szName;
    const char* szRemembered;  // the Window value in the user's settings file
    const char* szArguments;
    WindowPlacement opened;  // nX CW_USEDEFAULT: wherever the desktop put it
    // The Window value the run leaves; nullptr: the place and size it opened at.
    const char* szWrittenBack = nullptr;
};

// 736 and 536 leave 64 pixels of the window showing on the 800x600 screen in each direction. A
// size from the command line is opened as given, even at 1000x700, and is cut to the screen only
// when written back.
const HostileWindowCase kHostileWindowCases[] = {
    {"FarAboveAndLeft", "320x320+-99999+-99999", "", {0, 0, 320, 320}},
    {"FarBelowAndRight", "320x320+2147483647+2147483647", "", {736, 536, 320, 320}},
    {"LargerThanTheScreen", "16384x16384+0+0", "", {0, 0, kScreenWidth, kScreenHeight}},
    {"LargerThanTheScreenAtTheDesktopsChoice",
     "16384x16384",
     "",
     {CW_USEDEFAULT, CW_USEDEFAULT, kScreenWidth, kScreenHeight}},
    {"OnTheScreen", "480x360+100+50", "", {100, 50, 480, 360}},
    {"CommandLineSizeWins", "16384x16384+-99999+-99999", "-width:400 -height:330", {0, 0, 400, 330}},
    {"CommandLineSizeLargerThanTheScreen",
     "480x360+100+50",
     "-width:1000 -height:700",
     {100, 50, 1000, 700},
     "800x600+100+50"},
};

void PrintTo(const HostileWindowCase& c, std::ostream* pStream)
{
    *pStream << c.szName;
}

class HostileRememberedWindow : public testing::TestWithParam<HostileWindowCase>
{
};

// The program is found once its window shows, measured by the X server, and
// ended by SIGTERM, after which it writes the window's placement back.
TEST_P(HostileRememberedWindow, OpensOnTheScreenAndIsWrittenBackFitted)
{
    if (!IsXvfbWithXdotoolInstalled())
        GTEST_SKIP() << "Xvfb or xdotool is not installed";
    const HostileWindowCase& c = GetParam();
    const XServer server({.screen = std::to_string(kScreenWidth) + "x" + std::to_string(kScreenHeight) + "x24"});
    ASSERT_TRUE(server.IsRunning()) << server.Failure();
    const ScratchFolder folder;
    std::filesystem::create_directories(folder.File(kScratchUserFolder));
    folder.WriteFile(std::string(kScratchUserFolder) + "/settings.ini", std::string("Window ") + c.szRemembered + "\n");
    // The program runs in the background so that the script can measure its window and then signal
    // it. The wait both fetches its exit status and holds the script until it has ended; without
    // it the settings file could be read before it is written.
    const ChildRun run = RunScriptOnServer(
        server, folder,
        ProgramLine(folder) + " " + c.szArguments +
            " &\n"
            "program=$!\n"
            "window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Veloran$' | head -n 1)\n"
            "xdotool getwindowgeometry --shell \"$window\"\n"
            "kill -TERM $program\n"
            "wait $program\n"
            "echo exit=$?\n");
    // The shell reports death by a signal as 128 plus its number, and SIGTERM is 15.
    ASSERT_EQ(ToldValue(run, "exit"), "143") << run.out << run.err;
    // atoi gives 0 for text without a number, which no case expects as a width or height.
    const WindowPlacement opened = {std::atoi(ToldValue(run, "X").c_str()), std::atoi(ToldValue(run, "Y").c_str()),
                                    std::atoi(ToldValue(run, "WIDTH").c_str()),
                                    std::atoi(ToldValue(run, "HEIGHT").c_str())};
    EXPECT_EQ(opened.nWidth, c.opened.nWidth) << run.out;
    EXPECT_EQ(opened.nHeight, c.opened.nHeight) << run.out;
    if (c.opened.nX != CW_USEDEFAULT)
    {
        EXPECT_EQ(opened.nX, c.opened.nX) << run.out;
        EXPECT_EQ(opened.nY, c.opened.nY) << run.out;
    }
    // These bounds hold for a place of the desktop's choosing as well, where no exact position is
    // compared.
    EXPECT_GE(opened.nX, 0) << run.out;
    EXPECT_GE(opened.nY, 0) << run.out;
    EXPECT_LE(opened.nX, kScreenWidth - kLeastShownSide) << run.out;
    EXPECT_LE(opened.nY, kScreenHeight - kLeastShownSide) << run.out;
    // Built from the measured window, so a place the desktop chose must also be the one
    // remembered.
    const std::string writtenBack = c.szWrittenBack ? c.szWrittenBack : WindowPlacementText(opened);
    // The whole file is compared: the old Window line must be replaced, not joined by a second
    // one.
    EXPECT_EQ(RememberedText(folder), "Window " + writtenBack + "\n");
}

INSTANTIATE_TEST_SUITE_P(OnAnEightHundredBySixHundredScreen, HostileRememberedWindow,
                         testing::ValuesIn(kHostileWindowCases), CaseName());

TEST(WindowPlacementRun, AHeadlessRunRemembersNothing)
{
    // The size given differs from the 1024x768 a headless run has by itself, so there is something
    // that could have been remembered.
    const AppRun run =
        RunVeloran({.settings = SettingsFor(20), .arguments = FixedFrames(3) + " -width:700 -height:500"});
    ASSERT_EQ(run.nExitStatus, 0) << run.err;
    EXPECT_EQ(run.userSettingsAfter, "");
}

TEST(WindowPlacementRun, AHeadlessRunReadsNothing)
{
    const std::string remembered = "Window 480x360+10+10\n";
    const AppRun run = RunVeloran({.settings = SettingsFor(20),
                                   .arguments = FixedFrames(3),
                                   .bScreenshot = true,
                                   .prepare = [&](const ScratchFolder& folder) {
                                       std::filesystem::create_directories(folder.File(kScratchUserFolder));
                                       folder.WriteFile(std::string(kScratchUserFolder) + "/settings.ini", remembered);
                                   }});
    ASSERT_EQ(run.nExitStatus, 0) << run.err;
    // The remembered 480x360 differs from this size, so the picture tells which of the two was
    // used.
    EXPECT_EQ(run.picture.nWidth, 1024) << "the program's own size, not the remembered one";
    EXPECT_EQ(run.picture.nHeight, 768);
    EXPECT_EQ(run.userSettingsAfter, remembered);
}

}  // namespace
