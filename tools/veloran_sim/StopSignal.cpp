#include "StopSignal.h"

#include <csignal>

namespace {

// A signal handler has no context to carry: the flag it sets is the one
// state it may touch.
volatile std::sig_atomic_t s_bStopSignalArrived = 0;

void OnStopSignal(int)
{
    s_bStopSignalArrived = 1;
}

}  // namespace

StopRequest InstallStopSignals()
{
    struct sigaction action = {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    return {[](void*) { return s_bStopSignalArrived != 0; }, nullptr};
}
