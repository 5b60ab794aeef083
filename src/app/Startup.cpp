#include "app/Startup.h"

#include "app/AgentRenderer.h"
#include "app/BuildProgress.h"
#include "app/Panel.h"
#include "app/RunSettings.h"
#include "app/TunablePresets.h"
#include "config/SettingsFile.h"
#include "config/StartupSettings.h"
#include "flock/FlockStateBuild.h"
#include "flock/FlockStepper.h"
#include "foundation/DebugDraw.h"
#include "foundation/WorkerPool.h"
#include "platform/dxut/dxut_stop_signals.h"
#include "platform/win32/wide_text.h"
#include "render/DebugOverlay.h"
#include "render/SkyBox.h"

#include <memory>
#include <string>

SettingsFile* g_pSettingsFile = nullptr;
SkyBox* g_SkyBox = new SkyBox;
WorkerPool* g_pWorkerPool = nullptr;
FlockStepper* g_pFlockStepper = nullptr;
FarAgentsMode g_FarAgentsMode = FarAgentsMode::Auto;

namespace {

void ShowStartupError(const std::string& text)
{
    MessageBoxW(DXUTGetHWND(), WideFromUtf8(text).c_str(), L"Error", 0);
    PostQuitMessage(-1);
}

}  // namespace

bool FarAgentsAsPoints()
{
    return DrawsFarAgentsAsPoints(g_FarAgentsMode, g_nNumAgents);
}

FlockBuildResult StartFlock(int32_t nNumAgents, int32_t nGroupSize, int nThreads)
{
    StopFlock();
    g_pWorkerPool = new WorkerPool(nThreads);
    std::unique_ptr<FlockState> pFlock;
    const FlockBuildResult result = BuildFlockState(nNumAgents, nGroupSize, *g_pWorkerPool, &pFlock);
    if (result != FlockBuildResult::Built)
    {
        StopFlock();
        return result;
    }
    g_pFlock = pFlock.release();
    g_pFlockStepper = new FlockStepper(*g_pFlock, *g_pWorkerPool);
    return result;
}

void StopFlock()
{
    delete g_pFlockStepper;
    g_pFlockStepper = nullptr;
    delete g_pFlock;
    g_pFlock = nullptr;
    delete g_pWorkerPool;
    g_pWorkerPool = nullptr;
}

void InitApp()
{
    g_pDebugDraw = new DebugDraw;
    g_pSettingsFile = new SettingsFile;
    const SettingsProblem loadProblem = LoadRunSettingsFile(&SettingsFile::GetSingleton());
    if (loadProblem.Exists())
    {
        ShowStartupError(loadProblem.StartupText());
        return;
    }

    StartupSettings settings;
    const SettingsProblem problem = ReadRunStartupSettings(*g_pSettingsFile, &settings);
    g_nGroupSize = settings.nGroupSize;
    g_FarAgentsMode = settings.farAgents;
    if (problem.Exists())
    {
        ShowStartupError(problem.StartupText());
        return;
    }
    // Before the build: new groups cruise at the maximum speed.
    ApplyTunablePresets(*g_pSettingsFile);
    ShowFlockBuildProgress();
    SetFlockBuildGivesUpOnStop(true);
    const FlockBuildResult result = StartFlock(settings.nNumAgents, settings.nGroupSize, settings.nThreads);
    SetFlockBuildGivesUpOnStop(false);
    if (result == FlockBuildResult::GivenUp)
    {
        // A stop signal: no window follows, and the run ends with its status.
        DXUTPostQuitOnStopSignal();
        return;
    }
    if (result != FlockBuildResult::Built)
    {
        ShowStartupError(SettingsProblem{kOutOfMemoryReason}.StartupText());
        return;
    }
    LayoutPanel();
}

void OnExit()
{
    StopFlock();
    delete g_pDebugDraw;
    g_pDebugDraw = nullptr;
    delete g_pSettingsFile;
    g_pSettingsFile = nullptr;
    FreeAgentInstances();
    delete g_SkyBox;
    g_SkyBox = nullptr;
}
