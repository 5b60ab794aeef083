#include "app/Startup.h"

#include "app/FrameUpdate.h"
#include "app/Panel.h"
#include "config/SettingsFile.h"
#include "flock/FlockBuild.h"
#include "flock/FlockStepper.h"
#include "foundation/DebugDraw.h"
#include "foundation/WorkerPool.h"
#include "render/SkyBox.h"

DebugDraw* g_pDebugDraw = nullptr;
SettingsFile* g_pSettingsFile = nullptr;
SkyBox* g_SkyBox = new SkyBox;
WorkerPool* g_pWorkerPool = nullptr;
FlockStepper* g_pFlockStepper = nullptr;

namespace {

void ShowStartupError(LPCWSTR szText)
{
    MessageBoxW(DXUTGetHWND(), szText, L"Error", 0);
    PostQuitMessage(-1);
}

LPCWSTR BuildFailureText(FlockBuildResult result)
{
    switch (result)
    {
    case FlockBuildResult::BadAgentCount:
        return L"Must specify a positive amount of agents in the Settings INI file. Must exit";
    case FlockBuildResult::BadGroupSize:
        return L"Must specify a group size of at least 2 in the Settings INI file. Must exit";
    case FlockBuildResult::OutOfMemory:
        return L"Not enough memory for the agents in the Settings INI file. Must exit";
    case FlockBuildResult::Built:
        break;
    }
    return L"";
}

}  // namespace

void StartFlockWorkers(int nThreads)
{
    StopFlockWorkers();
    g_pWorkerPool = new WorkerPool(nThreads);
    g_pFlockStepper = new FlockStepper(g_pFlockRoot, *g_pWorkerPool);
}

void StopFlockWorkers()
{
    delete g_pFlockStepper;
    g_pFlockStepper = nullptr;
    delete g_pWorkerPool;
    g_pWorkerPool = nullptr;
}

void InitApp()
{
    g_pDebugDraw = new DebugDraw;
    g_pSettingsFile = new SettingsFile;
    if (!SettingsFile::GetSingleton().Load())
    {
        ShowStartupError(L"Could not find Settings INI file. Must exit.");
        return;
    }

    const int32_t nNumAgents = g_pSettingsFile->GetInt("NumAgents");
    int32_t nGroupSize = g_pSettingsFile->GetInt("GroupSize");
    if (nGroupSize == 0)
        nGroupSize = 10;
    g_nGroupSize = nGroupSize;
    if (nNumAgents <= 0)
    {
        ShowStartupError(BuildFailureText(FlockBuildResult::BadAgentCount));
        return;
    }
    if (nNumAgents > kMaxAgents)
    {
        ShowStartupError(L"Must specify at most 10000000 agents in the Settings INI file. Must exit");
        return;
    }

    const int32_t nThreads = g_pSettingsFile->GetInt("Threads");
    if (nThreads < 0)
    {
        ShowStartupError(L"Must specify a thread count of 0 or more in the Settings INI file. Must exit");
        return;
    }
    if (nThreads > kMaxThreads)
    {
        ShowStartupError(L"Must specify at most 256 threads in the Settings INI file. Must exit");
        return;
    }

    const FlockBuildResult result = BuildFlock(nNumAgents, nGroupSize);
    if (result != FlockBuildResult::Built)
    {
        ShowStartupError(BuildFailureText(result));
        return;
    }
    StartFlockWorkers(nThreads);
    LayoutPanel();
}

void OnExit()
{
    StopFlockWorkers();
    delete g_pFlockRoot;
    g_pFlockRoot = nullptr;
    delete g_pDebugDraw;
    g_pDebugDraw = nullptr;
    delete g_pSettingsFile;
    g_pSettingsFile = nullptr;
    FreeInstanceArrays();
    delete g_SkyBox;
    g_SkyBox = nullptr;
}
