#include "app/SingleStep.h"

#include "platform/dxut/dxut.h"

namespace {
bool s_bSingleStepAsked = false;
}

void RequestSingleStep()
{
    s_bSingleStepAsked = DXUTIsTimePaused();
}

bool TakeFlockStep(float fElapsedTime, float* pfStepTime)
{
    const bool bSingleStep = s_bSingleStepAsked;
    s_bSingleStepAsked = false;
    if (!DXUTIsTimePaused())
    {
        *pfStepTime = fElapsedTime;
        return true;
    }
    // As far as one frame of running would have moved it.
    *pfStepTime = DXUTGetRealElapsedTime();
    return bSingleStep;
}
