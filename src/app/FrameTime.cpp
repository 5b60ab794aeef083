/*
 * Turns the framework's times and a pending step request into one record, kept for later readers
 * in the same frame.
 */
#include "app/FrameTime.h"

#include "platform/dxut/dxut.h"

namespace {
bool s_bSingleStepAsked = false;
FrameTime s_LastFrameTime;
}  // namespace

void RequestSingleStep()
{
    s_bSingleStepAsked = DXUTIsTimePaused();
}

FrameTime DecideFrameTime(float fElapsedTime)
{
    FrameTime time;
    time.fRealSeconds = DXUTGetRealElapsedTime();
    if (DXUTIsTimePaused())
    {
        // As far as one frame of running would have moved it.
        time.bStepFlock = s_bSingleStepAsked;
        time.fFlockSeconds = time.fRealSeconds;
    }
    else
    {
        time.bStepFlock = true;
        time.fFlockSeconds = fElapsedTime;
    }
    // Cleared on both paths, so a request lasts for one frame and cannot linger until a later
    // pause.
    s_bSingleStepAsked = false;
    s_LastFrameTime = time;
    return time;
}

const FrameTime& LastFrameTime()
{
    return s_LastFrameTime;
}
