// Mode changes in a real X window with no window manager (Xvfb alone), where a
// full-screen request leaves the window at the size it had: after every change
// the back buffer must have the size the X server gives the window, or the
// picture is presented past the window's edges.
#include "case_name.h"
#include "probe_runner.h"
#include "x_server.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

struct ModeChangeCase
{
    const char* szName;
    const char* szOptions;
    int nAltEnters;
};

const ModeChangeCase kModeChangeCases[] = {
    {"WindowedToFullScreen", "-width:320 -height:240", 1},
    {"FullScreenAndBack", "-width:320 -height:240", 2},
    {"StartedFullScreen", "-width:320 -height:240 -fullscreen", 0},
    {"StartedFullScreenToWindowed", "-width:320 -height:240 -fullscreen", 1},
};

void PrintTo(const ModeChangeCase& modeCase, std::ostream* pStream)
{
    *pStream << modeCase.szName;
}

class XvfbModeChange : public testing::TestWithParam<ModeChangeCase>
{
};

std::string ModeChangeScript(const ModeChangeCase& modeCase)
{
    std::ostringstream script;
    script << DXUT_PROBE_PATH " -noerrormsgboxes " << modeCase.szOptions << " &\n"
           << "probe=$!\n"
              "window=$(timeout 20 xdotool search --sync --name '^DXUT Probe$' | head -n 1)\n"
              "sleep 0.5\n";
    for (int i = 0; i < modeCase.nAltEnters; ++i)
        script << "xdotool key --window \"$window\" alt+Return\nsleep 0.5\n";
    script << "xdotool getwindowgeometry --shell \"$window\" | grep -E '^(WIDTH|HEIGHT)='\n"
              "xdotool key --window \"$window\" Escape\n"
              "wait $probe\n";
    return script.str();
}

// The value of the last line "prefix<number>" of stdout; -1 if none.
int LastNumberAfter(const ChildRun& run, const std::string& prefix)
{
    int nValue = -1;
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);)
    {
        if (line.rfind(prefix, 0) == 0)
            nValue = std::atoi(line.c_str() + prefix.size());
    }
    return nValue;
}

// The last size of a "<szWhat> WxH" line: the back buffer of the last reset
// ("reset"), or the size the last frames were presented to ("present").
void LastSize(const ChildRun& run, const char* szFormat, int* pWidth, int* pHeight)
{
    *pWidth = -1;
    *pHeight = -1;
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);)
        std::sscanf(line.c_str(), szFormat, pWidth, pHeight);
}

TEST_P(XvfbModeChange, BackBufferHasTheWindowsRealSize)
{
    if (!IsXvfbInstalled() || std::system("command -v xdotool >/dev/null") != 0)
        GTEST_SKIP() << "Xvfb or xdotool is not installed";
    const std::string script = TemporaryPath("mode_change.sh");
    std::ofstream(script) << ModeChangeScript(GetParam());
    const XServer server;
    ASSERT_TRUE(server.IsRunning()) << server.Failure();
    const ChildRun run = server.Run("sh " + script, {.nTimeoutSeconds = 60});
    ASSERT_EQ(run.nExitStatus, 0) << run.out << run.err;
    const int nWindowWidth = LastNumberAfter(run, "WIDTH=");
    const int nWindowHeight = LastNumberAfter(run, "HEIGHT=");
    ASSERT_GT(nWindowWidth, 0) << run.out << run.err;
    EXPECT_EQ(CountLines(run, "lost"), GetParam().nAltEnters + 1) << "one reset per mode change:\n" << run.out;
    int nBackBufferWidth = 0;
    int nBackBufferHeight = 0;
    LastSize(run, "reset %dx%d", &nBackBufferWidth, &nBackBufferHeight);
    EXPECT_EQ(nBackBufferWidth, nWindowWidth) << run.out;
    EXPECT_EQ(nBackBufferHeight, nWindowHeight) << run.out;
    int nPresentWidth = 0;
    int nPresentHeight = 0;
    LastSize(run, "present %dx%d", &nPresentWidth, &nPresentHeight);
    EXPECT_EQ(nPresentWidth, nWindowWidth) << "the frames are presented past the window's edges:\n" << run.out;
    EXPECT_EQ(nPresentHeight, nWindowHeight) << run.out;
}

INSTANTIATE_TEST_SUITE_P(NoWindowManager, XvfbModeChange, testing::ValuesIn(kModeChangeCases), CaseName());

}  // namespace
