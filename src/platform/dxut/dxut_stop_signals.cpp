#include "platform/dxut/dxut_stop_signals.h"

#include "platform/win32/quit_request.h"

#include <atomic>
#include <csignal>
#include <unistd.h>

namespace {

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

// Written by the handler on whichever thread the signal lands (a worker of
// the flock's step as well as the main thread); lock-free, so async-signal-safe.
std::atomic<int> s_nStopSignal{0};
static_assert(std::atomic<int>::is_always_lock_free, "the stop signal flag is written inside a signal handler");

int StopSignalExitCode(int nSignal)
{
    return 128 + nSignal;
}

void OnStopSignal(int nSignal)
{
    if (s_nStopSignal.exchange(nSignal) != 0)
        _exit(StopSignalExitCode(nSignal));
}

// A signal the program was started with ignored (a job in the background of a
// script ignores SIGINT) stays ignored.
void InstallHandler(int nSignal)
{
    struct sigaction previous = {};
    if (sigaction(nSignal, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN)
        return;
    struct sigaction action = {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    // A system call the signal interrupts carries on: only the loop acts on it.
    action.sa_flags = SA_RESTART;
    sigaction(nSignal, &action, nullptr);
}

}  // namespace

void DXUTInstallStopSignalHandlers()
{
    for (const int nSignal : kStopSignals)
        InstallHandler(nSignal);
}

bool DXUTHasStopSignalArrived()
{
    return s_nStopSignal.load() != 0;
}

void DXUTPostQuitOnStopSignal()
{
    const int nSignal = s_nStopSignal.load();
    if (nSignal != 0)
        PostQuitMessage(StopSignalExitCode(nSignal));
}
