// End-to-end runs of the probe program with -headless: what the framework
// calls, in which order, and what the process ends with.
#include "picture.h"
#include "probe_runner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>

namespace {

// Headless runs never touch a display, even when one is there.
ChildRun RunHeadless(const std::string& environment, const std::string& arguments)
{
    // The caller's variables come after the unset of DISPLAY and its options after the two fixed
    // ones, so either argument may be empty.
    return RunProbe("-u DISPLAY " + environment, "-headless -noerrormsgboxes " + arguments);
}

// The lines start with these texts, in this order (other lines between).
void ExpectSequence(const ChildRun& run, std::initializer_list<const char*> starts)
{
    // Index of the first line still open to a match, so the search starts with the whole output.
    int nAt = 0;
    for (const char* pStart : starts)
    {
        const int nFound = FindLine(run, pStart, nAt);
        // A failed ASSERT in a helper returns from the helper only. The calling test goes on with
        // its later checks, so nothing there may rely on the sequence having matched.
        ASSERT_GE(nFound, 0) << "no \"" << pStart << "\" after line " << nAt << " in:\n" << run.out << run.err;
        nAt = nFound + 1;
    }
}

// The leaked-buffer test below expects this same text on stderr, which shows that the message does
// appear when an object is left over.
void ExpectNothingLeftAlive(const ChildRun& run)
{
    EXPECT_EQ(run.err.find("still alive"), std::string::npos) << run.err;
}

TEST(HeadlessLifecycle, NormalCloseRunsEveryCallbackInOrderAndExitsZero)
{
    const ChildRun run = RunHeadless("", "-quitafterframe:3");
    EXPECT_EQ(run.nExitStatus, 0) << run.err;
    // "statics destroyed" is printed by the destructor of a static object in the probe, which runs
    // after WinMain has returned. Finding it last proves that the exit hook ran before that.
    ExpectSequence(run, {"acceptable vs 3 windowed 1", "created 1024x768", "reset 1024x768", "move 1", "move 2",
                         "move 3", "msg WM_CLOSE", "lost", "destroyed", "exit hook", "statics destroyed"});
    // The ordered search lets other lines stand between its texts, so only this count would notice
    // a fourth frame.
    EXPECT_EQ(CountLines(run, "move "), 3);
    ExpectNothingLeftAlive(run);
}

TEST(HeadlessLifecycle, QuitRequestEndsTheLoopWithItsCode)
{
    // No -quitafterframe here: the quit request alone has to end the loop.
    const ChildRun run = RunHeadless("PROBE_QUIT_AT_FRAME=2", "");
    // The probe posts -1 and returns that code from WinMain. A POSIX exit status keeps only the
    // low eight bits, so -1 arrives as 255.
    EXPECT_EQ(run.nExitStatus, 255);
    EXPECT_EQ(CountLines(run, "move "), 2);
    ExpectSequence(run, {"move 2", "lost", "destroyed", "exit hook"});
    ExpectNothingLeftAlive(run);
}

TEST(HeadlessLifecycle, CloseInAFrameThatFloodedTheQueueEndsTheLoopAfterIt)
{
    const ChildRun run = RunHeadless("PROBE_FLOOD_AT_FRAME=2", "-quitafterframe:5");
    EXPECT_EQ(run.nExitStatus, 0) << run.err;
    // If the close request were lost in the full queue, the run would go on to frame 5. Two moves
    // show that it was honoured right after the frame that made it.
    EXPECT_EQ(CountLines(run, "move "), 2);
    ExpectSequence(run, {"move 2", "msg WM_CLOSE", "lost", "destroyed", "exit hook"});
    ExpectNothingLeftAlive(run);
}

TEST(HeadlessLifecycle, QuitBeforeTheWindowCreatesNothingAndCallsNothing)
{
    const ChildRun run = RunHeadless("PROBE_QUIT_BEFORE_WINDOW=1", "-quitafterframe:3");
    EXPECT_EQ(run.nExitStatus, 255);
    // The texts match at the start of a line, so the "statics destroyed" that the probe prints at
    // its end does not count as "destroyed".
    for (const char* pStart : {"acceptable", "created", "reset", "move", "lost", "destroyed", "msg"})
        EXPECT_EQ(FindLine(run, pStart), -1) << pStart << " in:\n" << run.out;
    // WinMain sets the hook and enters the main loop whether or not a window or device was made,
    // so the hook is still due.
    EXPECT_GE(FindLine(run, "exit hook"), 0);
    EXPECT_EQ(run.err, "");
}

// The probe creates its default-pool buffer before it returns the failure. The lost callback must
// therefore run even though the reset failed, or that buffer would stay alive.
TEST(HeadlessLifecycle, FailingResetCallbackIsReportedAndCleanedUp)
{
    const ChildRun run = RunHeadless("PROBE_FAIL_RESET=1", "-quitafterframe:3");
    EXPECT_NE(run.nExitStatus, 0);
    EXPECT_NE(run.err.find("device-reset callback failed with DXUTERR_MEDIANOTFOUND"), std::string::npos) << run.err;
    ExpectSequence(run, {"created", "reset", "lost", "destroyed", "exit hook"});
    EXPECT_EQ(CountLines(run, "move "), 0);
    // Guards against the cleanup running twice, once for the failure and once at shutdown.
    EXPECT_EQ(CountLines(run, "destroyed"), 1);
    ExpectNothingLeftAlive(run);
}

TEST(HeadlessLifecycle, BadOptionEndsTheRunBeforeAnyCallback)
{
    const ChildRun run = RunHeadless("", "-quitafterframe:soon");
    EXPECT_EQ(run.nExitStatus, 2);
    EXPECT_NE(run.err.find("-quitafterframe:soon"), std::string::npos) << run.err;
    EXPECT_EQ(FindLine(run, "created"), -1);
}

// Without -headless and with no display, a box would fall back to stderr and
// write the line a second time.
TEST(BadCommandLine, IsOneLineOnStderrAndNoBox)
{
    // An unknown option, a near miss of the valid -help, and a known option with a bad value.
    for (const char* szArgument : {"-bogus", "--help", "-width:abc"})
    {
        const ChildRun run = RunProbe("-u DISPLAY -u WAYLAND_DISPLAY", szArgument);
        EXPECT_EQ(run.nExitStatus, 2) << szArgument;
        // Position 0, not just present: nothing may be written ahead of the message. Together with
        // the single newline below, this rules out a second copy.
        EXPECT_EQ(run.err.find("DXUT: "), 0u) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_NE(run.err.find(szArgument), std::string::npos) << run.err;
    }
}

TEST(HeadlessLifecycle, ScriptedResizeLosesAndResetsTheDevice)
{
    // Events scripted for frame 2 are delivered before that frame's move, so the resize and the
    // reset it causes fall between "move 1" and "move 2".
    const ChildRun run = RunHeadless("", "-quitafterframe:3 -input:2=resize:320:200");
    EXPECT_EQ(run.nExitStatus, 0) << run.err;
    ExpectSequence(run, {"reset 1024x768", "move 1", "msg WM_SIZE 320 200", "lost", "reset 320x200", "move 2"});
    ExpectNothingLeftAlive(run);
}

// Direct3D 9 refuses to reset a device while a default-pool resource exists. The probe keeps its
// buffer in the lost callback, so the resize that works in the test above fails here.
TEST(HeadlessLifecycle, ResetWithALeakedDefaultPoolObjectFailsByName)
{
    const ChildRun run = RunHeadless("PROBE_LEAK=1", "-quitafterframe:3 -input:2=resize:320:200");
    EXPECT_NE(run.nExitStatus, 0);
    EXPECT_NE(run.err.find("D3DERR_INVALIDCALL"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("still alive"), std::string::npos) << "the leaked buffer is reported: " << run.err;
    ExpectSequence(run, {"move 1", "msg WM_SIZE 320 200", "lost", "destroyed", "exit hook"});
    // The reset callback prints this line, and it must not be called when the reset itself failed.
    EXPECT_EQ(FindLine(run, "reset 320x200"), -1);
    EXPECT_EQ(CountLines(run, "move "), 1);
}

TEST(HeadlessHotKey, F3RecreatesTheDeviceAsTheSoftwareDevice)
{
    const ChildRun run = RunHeadless("", "-quitafterframe:3 -input:2=F3");
    EXPECT_EQ(run.nExitStatus, 0) << run.err;
    // Changing the device type takes a new device, not a reset: "destroyed" and "created" appear,
    // and the program is asked again whether it accepts the device. 0x72 is VK_F3.
    ExpectSequence(run, {"device HAL", "move 1", "msg WM_KEYDOWN 0x72", "lost", "destroyed", "acceptable vs 3",
                         "created", "reset", "device REF", "move 2"});
    EXPECT_NE(run.out.find("software device"), std::string::npos);
    ExpectNothingLeftAlive(run);
}

TEST(HeadlessHotKey, AltEnterTogglesFullScreenThroughLostAndReset)
{
    const ChildRun run = RunHeadless("", "-quitafterframe:3 -input:2=ALT+RETURN");
    EXPECT_EQ(run.nExitStatus, 0) << run.err;
    // 0x12 is VK_MENU and 0x0D is VK_RETURN. ALT goes down first, and the switch happens on the
    // press of RETURN, before its release is reported.
    ExpectSequence(run, {"move 1", "msg WM_SYSKEYDOWN 0x12", "key 0x12 down alt=1", "msg WM_SYSKEYDOWN 0x0D",
                         "key 0x0D down alt=1", "lost", "reset", "msg WM_SYSKEYUP 0x0D", "move 2"});
}

TEST(HeadlessHotKey, PauseStopsTheClockAndEscCloses)
{
    const ChildRun run = RunHeadless("", "-constantframetime:0.5 -input:2=PAUSE,4=PAUSE,5=ESC");
    EXPECT_EQ(run.nExitStatus, 0) << run.err;
    // Frame 1 adds 0.5. The first PAUSE comes before frame 2, so frames 2 and 3 add 0 and the time
    // stays at 0.5. The second comes before frame 4, which brings it to 1.0. ESC closes before a
    // fifth move.
    ExpectSequence(run, {"move 1 t=0.5000 dt=0.5000 paused=0", "move 2 t=0.5000 dt=0.0000 paused=1",
                         "move 3 t=0.5000 dt=0.0000 paused=1", "move 4 t=1.0000 dt=0.5000 paused=0",
                         "msg WM_KEYDOWN 0x1B", "msg WM_CLOSE", "lost"});
    EXPECT_EQ(CountLines(run, "move "), 4);
}

TEST(HeadlessHotKey, StopFlagKeepsKeysFromTheKeyboardCallbackAndHotKeys)
{
    const ChildRun run = RunHeadless("PROBE_STOP_KEYS=1", "-quitafterframe:3 -input:1=ESC,2=F1");
    EXPECT_EQ(run.nExitStatus, 0) << run.err;
    EXPECT_GE(FindLine(run, "msg WM_KEYDOWN 0x1B"), 0);
    // The message callback still sees the key, but its stop flag must keep the keyboard callback
    // from printing any "key " line.
    EXPECT_EQ(FindLine(run, "key "), -1);
    EXPECT_EQ(CountLines(run, "move "), 3) << "ESC did not close the window";
}

TEST(HeadlessInput, ScriptedF1ReachesTheKeyboardCallbackDownThenUp)
{
    const ChildRun run = RunHeadless("", "-quitafterframe:3 -input:2=F1");
    EXPECT_EQ(run.nExitStatus, 0) << run.err;
    // A plain key name is a press and a release, both delivered before the move of the same frame.
    // 0x70 is VK_F1.
    ExpectSequence(run, {"move 1", "msg WM_KEYDOWN 0x70", "key 0x70 down alt=0", "msg WM_KEYUP 0x70",
                         "key 0x70 up alt=0", "move 2"});
}

TEST(HeadlessInput, ScriptedMouseArrivesAtItsClientCoordinates)
{
    const ChildRun run =
        RunHeadless("", "-quitafterframe:2 -input:1=click:10:20,1=rdown:30:40,1=move:35:45,1=rup:35:45");
    EXPECT_EQ(run.nExitStatus, 0) << run.err;
    // The wparam holds the buttons down after the event: 0x1 for left, 0x2 for right. The move
    // between rdown and rup still carries 0x2, and each release gives 0x0.
    ExpectSequence(run, {"msg WM_LBUTTONDOWN 10 20 wparam=0x1 window=1", "msg WM_LBUTTONUP 10 20 wparam=0x0",
                         "msg WM_RBUTTONDOWN 30 40 wparam=0x2", "msg WM_MOUSEMOVE 35 45 wparam=0x2",
                         "msg WM_RBUTTONUP 35 45 wparam=0x0", "move 1"});
}

TEST(HeadlessFrame, ConstantFrameTimeDrivesTimeAndFramesPerSecond)
{
    const ChildRun run = RunHeadless("", "-quitafterframe:3 -constantframetime:0.25 -width:200 -height:100");
    EXPECT_EQ(run.nExitStatus, 0) << run.err;
    // One frame every 0.25 seconds gives 1 / 0.25 = 4.00 fps. D16 is the depth format that the
    // probe sets in its device-settings callback.
    ExpectSequence(run, {"move 1 t=0.2500 dt=0.2500", "stats 4.00 fps (200x100), X8R8G8B8 (D16)",
                         "move 2 t=0.5000 dt=0.2500", "move 3 t=0.7500 dt=0.2500"});
}

TEST(HeadlessFrame, ForcedVertexShaderVersionReachesTheCaps)
{
    const ChildRun run = RunHeadless("", "-quitafterframe:1 -forcevsversion:2");
    EXPECT_GE(FindLine(run, "acceptable vs 2"), 0) << run.out;
}

TEST(HeadlessFrame, ScreenshotHoldsTheLastPresentedFrame)
{
    const std::string path = TemporaryPath("shot.png");
    const ChildRun run = RunHeadless("", "-quitafterframe:2 -width:64 -height:48 -screenshot:" + path);
    ASSERT_EQ(run.nExitStatus, 0) << run.err;
    const Picture picture = LoadPicture(path);
    ASSERT_FALSE(picture.rgba.empty()) << path;
    EXPECT_EQ(picture.nWidth, 64);
    EXPECT_EQ(picture.nHeight, 48);
    // With a height of 48 the probe splits the picture at row 24, so row 0 is red and row 47 blue;
    // an upside-down picture would swap them. Columns 0 and 63 show that the clear reaches both
    // edges.
    for (int x : {0, 63})
    {
        EXPECT_EQ(picture.At(x, 0).r, 255) << "red at the top";
        EXPECT_EQ(picture.At(x, 0).b, 0);
        EXPECT_EQ(picture.At(x, 47).r, 0) << "blue at the bottom";
        EXPECT_EQ(picture.At(x, 47).b, 255);
    }
}

}  // namespace
