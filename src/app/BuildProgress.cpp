/*
 * Shows a flock build's progress from the callback the build reports to. A report of no agents
 * placed resets s_Progress and starts the clock, later ones stay silent until kQuietSeconds have
 * passed, and a full count prints the end line if anything was shown. The callback's return value
 * tells the build whether to go on.
 */
#include "app/BuildProgress.h"

#include "flock/FlockBuild.h"
#include "platform/dxut/dxut.h"
#include "platform/dxut/dxut_stop_signals.h"

#include <chrono>
#include <cstdio>
#include <cwchar>

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kQuietSeconds = 0.5;
constexpr int kPercentPerLine = 10;
const wchar_t kWindowTitle[] = L"Veloran";

struct BuildProgress
{
    Clock::time_point start;
    bool bShown = false;
    int nLastLinePercent = -1;
    int nLastTitlePercent = -1;
    bool bGivenUp = false;
};

BuildProgress s_Progress;
bool s_bGiveUpOnStop = false;

double SecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void ShowPercent(int nPercent, int32_t nNumAgents)
{
    // Compares tens: going from 19 to 20 moves from 1 to 2 and prints. The initial -1 divides to
    // 0, so no line appears below 10%.
    if (nPercent / kPercentPerLine != s_Progress.nLastLinePercent / kPercentPerLine)
    {
        std::fprintf(stderr, "Veloran: building the flock of %d agents: %d%%\n", nNumAgents, nPercent);
        s_Progress.nLastLinePercent = nPercent;
    }
    if (nPercent != s_Progress.nLastTitlePercent)
    {
        wchar_t szTitle[64];
        std::swprintf(szTitle, 64, L"%ls - building the flock: %d%%", kWindowTitle, nPercent);
        SetWindowTextW(DXUTGetHWND(), szTitle);
        s_Progress.nLastTitlePercent = nPercent;
    }
}

void ShowEnd(int32_t nNumAgents)
{
    std::fprintf(stderr, "Veloran: building the flock of %d agents %s after %.1f s\n", nNumAgents,
                 s_Progress.bGivenUp ? "given up" : "ended", SecondsSince(s_Progress.start));
    SetWindowTextW(DXUTGetHWND(), kWindowTitle);
}

bool OnFlockBuildProgress(int32_t nAgentsPlaced, int32_t nNumAgents, void*)
{
    // Tested first, so that an empty flock ends here and never reaches the division by nNumAgents.
    if (nAgentsPlaced >= nNumAgents)
    {
        if (s_Progress.bShown)
            ShowEnd(nNumAgents);
        s_Progress.bShown = false;
        return true;
    }
    if (nAgentsPlaced == 0)
    {
        s_Progress = BuildProgress();
        s_Progress.start = Clock::now();
    }
    else if (s_Progress.bShown || SecondsSince(s_Progress.start) > kQuietSeconds)
    {
        s_Progress.bShown = true;
        // Multiplied in 64 bits: 30 million agents times 100 is past the 32-bit range.
        ShowPercent(static_cast<int>(static_cast<int64_t>(nAgentsPlaced) * 100 / nNumAgents), nNumAgents);
    }
    s_Progress.bGivenUp = s_bGiveUpOnStop && DXUTHasStopSignalArrived();
    return !s_Progress.bGivenUp;
}

}  // namespace

void ShowFlockBuildProgress()
{
    SetFlockBuildProgressCallback(OnFlockBuildProgress, nullptr);
}

void SetFlockBuildGivesUpOnStop(bool bGivesUp)
{
    s_bGiveUpOnStop = bGivesUp;
}
