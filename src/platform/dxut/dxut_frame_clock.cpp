/*
 * Sets the real elapsed time of a frame, derives the pausable time from it and updates the
 * frames-per-second figure, keeping all of it in the shared DXUTState beside the pause flags.
 */
#include "platform/dxut/dxut_frame_clock.h"

#include "platform/dxut/dxut_state.h"

namespace {

// The measured figure, refreshed once per interval of at least a second.
void CountFrame(DXUTFrameClock* pClock, Uint64 nNow)
{
    const Uint64 nFrequency = SDL_GetPerformanceFrequency();
    ++pClock->nIntervalFrames;
    const double fInterval = static_cast<double>(nNow - pClock->nIntervalStart) / static_cast<double>(nFrequency);
    if (fInterval < 1.0)
        return;
    // Divides by the true length of the interval rather than by 1: 90 frames in 1.5 seconds give
    // 60.
    pClock->fFramesPerSecond = static_cast<float>(pClock->nIntervalFrames / fInterval);
    pClock->nIntervalStart = nNow;
    pClock->nIntervalFrames = 0;
    GetDXUTState().frameStats.clear();
}

}  // namespace

void DXUTAdvanceFrameClock()
{
    DXUTState& state = GetDXUTState();
    DXUTFrameClock& clock = state.clock;
    const Uint64 nNow = SDL_GetPerformanceCounter();
    // On the first call both marks become the present counter, so the measured elapsed time is 0
    // rather than the time since the counter began.
    if (!clock.bStarted)
    {
        clock.bStarted = true;
        clock.nLastCounter = nNow;
        clock.nIntervalStart = nNow;
    }
    const float fConstant = state.options.fConstantFrameTime;
    if (fConstant > 0.0f)
        clock.fRealElapsedTime = fConstant;
    else
        clock.fRealElapsedTime = static_cast<float>(static_cast<double>(nNow - clock.nLastCounter) /
                                                    static_cast<double>(SDL_GetPerformanceFrequency()));
    clock.fElapsedTime = state.bTimePaused ? 0.0f : clock.fRealElapsedTime;
    // Moved on while time is paused too, so resuming does not add the paused stretch to fTime.
    clock.nLastCounter = nNow;
    clock.fTime += clock.fElapsedTime;

    if (fConstant > 0.0f)
        clock.fFramesPerSecond = 1.0f / fConstant;
    else
        CountFrame(&clock, nNow);
}

void DXUTPause(bool bPauseTime, bool bPauseRendering)
{
    GetDXUTState().bTimePaused = bPauseTime;
    GetDXUTState().bRenderingPaused = bPauseRendering;
}

bool DXUTIsTimePaused()
{
    return GetDXUTState().bTimePaused;
}

float DXUTGetRealElapsedTime()
{
    return GetDXUTState().clock.fRealElapsedTime;
}
