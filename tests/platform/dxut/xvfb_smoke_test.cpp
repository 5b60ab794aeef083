// Runs in a real X window (Xvfb): the window appears under its title, a key
// sent by xdotool arrives as its virtual-key code, and ESC closes the window,
// also when it is pressed in the middle of a long frame.
#include "probe_runner.h"
#include "x_server.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace {

bool HasXvfbAndXdotool()
{
    return IsXvfbInstalled() && std::system("command -v xdotool >/dev/null") == 0;
}

ChildRun RunOnOwnXServer(const std::string& script)
{
    const XServer server;
    if (server.IsRunning())
        return server.Run("sh " + script, {.nTimeoutSeconds = 60});
    ChildRun failed;
    failed.err = server.Failure();
    return failed;
}

TEST(XvfbSmokeTest, RealKeyReachesTheKeyboardCallbackAndEscCloses)
{
    if (!HasXvfbAndXdotool())
        GTEST_SKIP() << "Xvfb or xdotool is not installed";
    const std::string script = TemporaryPath("smoke.sh");
    std::ofstream(script) << DXUT_PROBE_PATH
        " -width:320 -height:240 -noerrormsgboxes &\n"
        "probe=$!\n"
        "window=$(timeout 20 xdotool search --sync --name '^DXUT Probe$' | head -n 1)\n"
        "sleep 0.5\n"
        "xdotool key --window \"$window\" F1\n"
        "sleep 0.5\n"
        "xdotool key --window \"$window\" Escape\n"
        "wait $probe\n";
    const ChildRun run = RunOnOwnXServer(script);
    EXPECT_EQ(run.nExitStatus, 0) << run.out << run.err;
    const int nDown = FindLine(run, "key 0x70 down alt=0");
    EXPECT_GE(nDown, 0) << run.out << run.err;
    EXPECT_GE(FindLine(run, "key 0x70 up alt=0", nDown + 1), 0) << run.out;
    EXPECT_GE(FindLine(run, "msg WM_CLOSE"), 0) << run.out;
    EXPECT_GE(FindLine(run, "exit hook"), 0) << run.out;
}

// Frames of a second and a half; ESC goes down and up half a second into the
// first, while the program cannot look at its events.
TEST(XvfbSmokeTest, EscDuringALongFrameClosesWhenThatFrameEnds)
{
    if (!HasXvfbAndXdotool())
        GTEST_SKIP() << "Xvfb or xdotool is not installed";
    const std::string script = TemporaryPath("long_frame.sh");
    std::ofstream(script) << "PROBE_FRAME_MILLISECONDS=1500 " DXUT_PROBE_PATH
                             " -width:320 -height:240 -noerrormsgboxes -quitafterframe:10 &\n"
                             "probe=$!\n"
                             "window=$(timeout 20 xdotool search --sync --name '^DXUT Probe$' | head -n 1)\n"
                             "sleep 0.5\n"
                             "xdotool key --window \"$window\" Escape\n"
                             "wait $probe\n";
    const ChildRun run = RunOnOwnXServer(script);
    EXPECT_EQ(run.nExitStatus, 0) << run.out << run.err;
    // The first frame, or the second should the window have been found late.
    EXPECT_LE(CountLines(run, "move "), 2) << run.out;
    const int nClose = FindLine(run, "msg WM_CLOSE");
    EXPECT_GT(nClose, FindLine(run, "move 1")) << run.out;
    EXPECT_GE(FindLine(run, "exit hook", nClose + 1), 0) << run.out;
}

}  // namespace
