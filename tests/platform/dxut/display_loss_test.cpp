// The X server of a windowed run dies under it: the run ends at once with one
// line naming the display and status 1, rather than hanging in the shutdown's
// destruction of the window, and a video being recorded is left whole.
#include "case_name.h"
#include "probe_runner.h"
#include "x_server.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace fs = std::filesystem;

namespace {

// The server goes once frame 60 has begun: the window, its context and a
// recording all run, and the encoder has frames of a full-size window to catch
// up with when its input closes.
constexpr const char* kFramesUnderWay = "\nmove 60 ";
constexpr int kFramesPresented = 59;

struct DisplayLossCase
{
    const char* szName;
    bool bRecordsVideo;
};

const DisplayLossCase kDisplayLossCases[] = {
    {"Window", false},
    {"WhileRecordingAVideo", true},
};

void PrintTo(const DisplayLossCase& lossCase, std::ostream* pStream)
{
    *pStream << lossCase.szName;
}

// Whether a process still runs with the text among its arguments: an encoder
// the run left behind would still be writing the video.
bool RunsWithArgument(const std::string& text)
{
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc", error))
    {
        std::ifstream cmdline(entry.path() / "cmdline");
        for (std::string argument; std::getline(cmdline, argument, '\0');)
            if (argument.find(text) != std::string::npos)
                return true;
    }
    return false;
}

bool HasFfmpeg()
{
    return std::system("command -v ffmpeg >/dev/null && command -v ffprobe >/dev/null") == 0;
}

// Waits until the probe's stdout holds the text; false when it ends or the
// time limit passes first.
bool WaitForOutput(const ChildProcess& probe, const std::string& text)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline)
    {
        if (probe.OutputSoFar().find(text) != std::string::npos)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

class DisplayLoss : public testing::TestWithParam<DisplayLossCase>
{
};

TEST_P(DisplayLoss, EndsTheRunAtOnceWithALine)
{
    if (!IsXvfbInstalled())
        GTEST_SKIP() << "Xvfb is not installed";
    if (GetParam().bRecordsVideo && !HasFfmpeg())
        GTEST_SKIP() << "ffmpeg is not installed";
    XServer server;
    ASSERT_TRUE(server.IsRunning()) << server.Failure();
    const std::string video = TemporaryPath("display_loss.mp4");
    ChildCommand command;
    command.arguments = {DXUT_PROBE_PATH, "-width:1024", "-height:768", "-noerrormsgboxes"};
    if (GetParam().bRecordsVideo)
        command.arguments.push_back("-record:" + video);
    command.set = {"DISPLAY=" + server.Display()};
    command.unset = {"WAYLAND_DISPLAY"};
    // Generous: the run must end, not end quickly.
    ChildProcess probe(command, RunLimits{.nTimeoutSeconds = 60});
    ASSERT_TRUE(WaitForOutput(probe, kFramesUnderWay)) << probe.OutputSoFar() << probe.ErrorOutputSoFar();

    server.Kill();
    const ChildRun run = probe.Wait();
    EXPECT_FALSE(run.bTimedOut) << "the run hung once its display had gone";
    EXPECT_EQ(run.nExitStatus, 1) << run.Describe();
    EXPECT_NE(run.err.find("DXUT: lost the connection to the X display " + server.Display() + " "), std::string::npos)
        << run.err;
    if (GetParam().bRecordsVideo)
    {
        EXPECT_FALSE(RunsWithArgument(video)) << "the encoder was still writing the video after the run";
        // ffprobe decodes every frame: a video cut short has no index to read.
        const ChildRun frames = RunCommand("ffprobe -v error -count_frames -select_streams v:0 -show_entries "
                                           "stream=nb_read_frames -of csv=p=0 " +
                                           video);
        EXPECT_EQ(frames.nExitStatus, 0) << frames.err;
        EXPECT_GE(std::atoi(frames.out.c_str()), kFramesPresented) << frames.out << frames.err;
    }
}

INSTANTIATE_TEST_SUITE_P(, DisplayLoss, testing::ValuesIn(kDisplayLossCases), CaseName());

}  // namespace
