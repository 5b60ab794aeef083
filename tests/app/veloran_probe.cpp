// The program itself, run through the platform's entry, followed by a report of
// its globals as key=value lines on stdout. The exit hook runs only at process
// exit, after this `main` returns, so the flock, the panel and the camera are
// all still alive while the report is written.
#include "app/FrameUpdate.h"
#include "app/Panel.h"
#include "flock/FlockAgent.h"
#include "flock/FlockBuild.h"
#include "flock/SteeringParams.h"
#include "render/CameraSetup.h"
#include "render/DeviceCallbacks.h"
#include "render/FrameRender.h"
#include "platform/win32/crt_random.h"
#include "platform/win32/win_main.h"

#include <cstdio>

namespace {

void Report(const char* szKey, int nValue)
{
    std::printf("%s=%d\n", szKey, nValue);
}

void Report(const char* szKey, bool bValue)
{
    std::printf("%s=%d\n", szKey, bValue ? 1 : 0);
}

void Report(const char* szKey, uint32_t nValue)
{
    std::printf("%s=%u\n", szKey, nValue);
}

// Nine significant digits give every float back bit for bit.
void Report(const char* szKey, float fValue)
{
    std::printf("%s=%.9g\n", szKey, static_cast<double>(fValue));
}

void Report(const char* szKey, const D3DXVECTOR3& v)
{
    std::printf("%s=%.9g,%.9g,%.9g\n", szKey, static_cast<double>(v.x), static_cast<double>(v.y),
                static_cast<double>(v.z));
}

void ReportGlobals()
{
    Report("g_nDrawCalls", g_nDrawCalls);
    Report("g_nNumAgents", g_nNumAgents);
    Report("g_Agents.size", static_cast<int>(g_Agents.size()));
    Report("g_bUseInstancing", g_bUseInstancing);
    Report("eye", *g_Camera.GetEyePt());
    Report("g_bAngledCamera", g_bAngledCamera);
    Report("g_bDrawAgents", g_bDrawAgents);
    Report("g_bDrawDebugging", g_bDrawDebugging);
    Report("g_bDrawCircles", g_bDrawCircles);
    Report("g_bDrawWandering", g_bDrawWandering);
    Report("g_bShowHelp", g_bShowHelp);
    Report("g_bShowStats", g_bShowStats);
    Report("g_bSeekToGoal", g_bSeekToGoal);
    Report("g_vGoal", g_vGoal);
    Report("g_fViewDistance", g_fViewDistance);
    Report("g_fViewDistanceSq", g_fViewDistanceSq);
    Report("g_fSeparationDistance", g_fSeparationDistance);
    Report("g_fSeparationDistanceSq", g_fSeparationDistanceSq);
    Report("timePaused", DXUTIsTimePaused());
    Report("crtRandState", crt_rand_state());
    if (g_pFlockRoot)
        Report("rootPosition", g_pFlockRoot->m_vPosition);
}

}  // namespace

int main(int argc, char** argv)
{
    const int nExitCode = RunWinMain(argc, argv);
    ReportGlobals();
    std::fflush(stdout);
    return nExitCode;
}
