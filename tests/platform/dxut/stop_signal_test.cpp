// The real program stopped by SIGTERM, SIGINT or SIGHUP in the middle of a long
// frame: one signal ends it, through the normal shutdown, with 128 plus the
// signal as its status; a second one ends it at once.
#include "program_run.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

// Half a million agents stepped on the program's own thread: a frame of about
// a second and a half, a start-up of a few tenths.
constexpr const char* kLongFrameSettings = "NumAgents 500000\nGroupSize 10\nThreads 1\n";
// From the device's creation past the media (a few tenths of a second) into a
// frame. The flock's build before it can take far longer on a loaded machine,
// so the wait starts only once the device exists.
constexpr auto kIntoAFrame = std::chrono::milliseconds(1000);
// A run the signal does not end runs on to this frame and exits with 0.
constexpr const char* kLastFrame = "-quitafterframe:20";
constexpr const char* kScreenshot = "last_frame.png";

// The value of a "Key:\tvalue" line of /proc/PID/status; empty when the
// process or the line is not there.
std::string StatusField(pid_t pid, const std::string& key)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
    {
        if (line.compare(0, key.size() + 1, key + ":") != 0)
            continue;
        const size_t nValue = line.find_first_not_of(" \t", key.size() + 1);
        return nValue == std::string::npos ? "" : line.substr(nValue);
    }
    return "";
}

bool SignalInMask(pid_t pid, const std::string& mask, int nSignal)
{
    const std::string bits = StatusField(pid, mask);
    return !bits.empty() && (std::stoull(bits, nullptr, 16) >> (nSignal - 1) & 1) != 0;
}

// Waits until the process has taken a signal sent to it off its pending set,
// so that a second one is not merged into it.
void WaitUntilDelivered(pid_t pid, int nSignal)
{
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(5);
    while (SignalInMask(pid, "ShdPnd", nSignal) && Clock::now() < deadline)
        std::this_thread::yield();
}

// The program's pid once its handler of nSignal is installed; 0 if that does
// not happen within the time limit.
pid_t WaitUntilItCatches(const ChildProcess& program, int nSignal)
{
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(20);
    while (program.Pid() != 0 && Clock::now() < deadline)
    {
        if (SignalInMask(program.Pid(), "SigCgt", nSignal))
            return program.Pid();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return 0;
}

// Whether the process runs a thread of the software rasteriser, which the
// device's OpenGL context starts.
bool HasRasterizerThread(pid_t pid)
{
    std::error_code error;
    for (const fs::directory_entry& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", error))
    {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        if (std::getline(comm, name) && name.rfind("llvmpipe", 0) == 0)
            return true;
    }
    return false;
}

// Waits until the program has made its device; false if that does not happen
// within the time limit.
bool WaitUntilItHasADevice(pid_t pid)
{
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(30);
    while (Clock::now() < deadline)
    {
        if (HasRasterizerThread(pid))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

class StopSignal : public ::testing::TestWithParam<int>
{
protected:
    // A signal ignored here would stay ignored in the program, which leaves an
    // inherited SIG_IGN alone (a job started in the background of a script).
    static void SetUpTestSuite()
    {
        for (const int nSignal : {SIGINT, SIGTERM, SIGHUP})
            std::signal(nSignal, SIG_DFL);
    }

    void SetUp() override { m_Folder.WriteFile("settings.ini", kLongFrameSettings); }

    // The program's pid once it is inside a frame; 0 when it never gets there.
    pid_t IntoALongFrame(const ChildProcess& program)
    {
        const pid_t pid = WaitUntilItCatches(program, GetParam());
        if (pid == 0 || !WaitUntilItHasADevice(pid))
            return 0;
        std::this_thread::sleep_for(kIntoAFrame);
        return pid;
    }

    ChildCommand Command() const
    {
        return ProgramCommand(ProgramPath(), m_Folder, {kLastFrame, std::string("-screenshot:") + kScreenshot});
    }

    ScratchFolder m_Folder;
    const RunLimits m_Limits = {.nTimeoutSeconds = 60};
};

TEST_P(StopSignal, OneEndsTheRunNormally)
{
    ChildProcess program(Command(), m_Limits);
    const pid_t pid = IntoALongFrame(program);
    ASSERT_NE(pid, 0) << "the program never caught " << strsignal(GetParam()) << " or never made its device";
    kill(pid, GetParam());

    const ChildRun result = program.Wait();
    EXPECT_EQ(result.nExitStatus, 128 + GetParam()) << result.Describe();
    EXPECT_EQ(result.err, "") << "the shutdown reported an error or a leak";
}

TEST_P(StopSignal, SecondEndsTheRunAtOnce)
{
    ChildProcess program(Command(), m_Limits);
    const pid_t pid = IntoALongFrame(program);
    ASSERT_NE(pid, 0) << "the program never caught " << strsignal(GetParam()) << " or never made its device";
    kill(pid, GetParam());
    WaitUntilDelivered(pid, GetParam());
    kill(pid, GetParam());

    const ChildRun result = program.Wait();
    EXPECT_EQ(result.nExitStatus, 128 + GetParam()) << result.Describe();
    EXPECT_FALSE(fs::exists(m_Folder.File(kScreenshot))) << "the run went on to the end of its frame";
}

// The framework's probe, whose frame moves take seconds: a signal during a move
// gives up the rest of that frame (no render, no present), and the run still
// ends through the normal shutdown.
TEST(StopSignalInAFrameMove, GivesUpTheRestOfThatFrame)
{
    ChildCommand command;
    command.arguments = {DXUT_PROBE_PATH, "-headless", "-noerrormsgboxes", kLastFrame};
    command.set = {"PROBE_FRAME_MILLISECONDS=3000"};
    command.unset = {"DISPLAY", "WAYLAND_DISPLAY"};
    ChildProcess probe(command, RunLimits{.nTimeoutSeconds = 60});
    // The line comes before the move's wait: the signal lands inside it.
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(30);
    while (probe.OutputSoFar().find("\nmove 1 ") == std::string::npos && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_NE(probe.OutputSoFar().find("\nmove 1 "), std::string::npos) << probe.ErrorOutputSoFar();
    kill(probe.Pid(), SIGTERM);

    const ChildRun run = probe.Wait();
    EXPECT_EQ(run.nExitStatus, 128 + SIGTERM) << run.Describe();
    EXPECT_EQ(run.out.find("\nrender 1\n"), std::string::npos) << "the frame went on to its render:\n" << run.out;
    EXPECT_EQ(run.out.find("\nmove 2 "), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\nexit hook\n"), std::string::npos) << "no normal shutdown:\n" << run.out;
}

INSTANTIATE_TEST_SUITE_P(, StopSignal, ::testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(sigabbrev_np(info.param));
                         });

}  // namespace
