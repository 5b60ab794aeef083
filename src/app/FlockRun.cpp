#include "app/FlockRun.h"

#include "app/AgentRenderer.h"
#include "app/RunSettings.h"
#include "config/SettingsFile.h"
#include "config/StartupSettings.h"
#include "flock/FlockBuild.h"
#include "flock/FlockSeed.h"
#include "flock/FlockState.h"
#include "flock/FlockStateBuild.h"
#include "flock/FlockStepper.h"
#include "flock/SteeringParams.h"
#include "foundation/WorkerPool.h"
#include "platform/dxut/dxut.h"
#include "platform/win32/crt_random.h"

#include <memory>

WorkerPool* g_pWorkerPool = nullptr;
FlockStepper* g_pFlockStepper = nullptr;
FarAgentsMode g_FarAgentsMode = FarAgentsMode::Auto;

namespace {

uint32_t s_nStepDrawsSeed = kDefaultStepDrawsSeed;

// The flock that runs and all that its build set, held aside while a restart
// builds another beside it: a new flock that cannot run or be drawn gives way
// to it as it was, to the generator's state.
struct RunningFlock
{
    FlockState* pFlock;
    FlockStepper* pStepper;
    WorkerPool* pWorkers;
    int32_t nNumAgents;
    int32_t nGroupSize;
    Vector3 vGoal;
    uint32_t nRandState;
    uint32_t nStepDrawsSeed;
    FarAgentsMode farAgents;
};

// Takes the running flock out of the globals, which are then empty.
RunningFlock SetRunningFlockAside()
{
    const RunningFlock flock = {g_pFlock, g_pFlockStepper,  g_pWorkerPool,    g_nNumAgents,   g_nGroupSize,
                                g_vGoal,  crt_rand_state(), s_nStepDrawsSeed, g_FarAgentsMode};
    g_pFlock = nullptr;
    g_pFlockStepper = nullptr;
    g_pWorkerPool = nullptr;
    return flock;
}

// Puts the flock set aside back in place of whatever the globals hold.
void RestoreRunningFlock(const RunningFlock& flock)
{
    StopFlock();
    g_pFlock = flock.pFlock;
    g_pFlockStepper = flock.pStepper;
    g_pWorkerPool = flock.pWorkers;
    g_nNumAgents = flock.nNumAgents;
    g_nGroupSize = flock.nGroupSize;
    g_vGoal = flock.vGoal;
    crt_srand(flock.nRandState);
    s_nStepDrawsSeed = flock.nStepDrawsSeed;
    g_FarAgentsMode = flock.farAgents;
}

void ReleaseRunningFlock(const RunningFlock& flock)
{
    delete flock.pStepper;
    delete flock.pFlock;
    delete flock.pWorkers;
}

// The agents' drawing, buffers and arrays, for the flock in the globals; on a
// device only while there is one (the next device reset makes it otherwise).
bool FitDrawingToFlock()
{
    IDirect3DDevice9* pDevice = DXUTGetD3D9Device();
    if (!pDevice)
        return true;
    if (SUCCEEDED(FitAgentRendererToFlock(pDevice)))
        return true;
    // Nothing of the failed fit stays: the arrays go with the buffers.
    FreeAgentInstances();
    return false;
}

}  // namespace

FlockBuildResult StartFlock(int32_t nNumAgents, int32_t nGroupSize, int nThreads, std::optional<uint32_t> nSeed)
{
    StopFlock();
    s_nStepDrawsSeed = StepDrawsSeed(nSeed.value_or(kDefaultFlockSeed));
    if (nSeed)
        crt_srand(*nSeed);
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
    if (nSeed)
        RestartStepDraws();
    return result;
}

void RestartStepDraws()
{
    crt_srand(s_nStepDrawsSeed);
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

std::string RestartFlock()
{
    SettingsFile& file = SettingsFile::GetSingleton();
    const SettingsProblem loadProblem = LoadRunSettingsFile(&file);
    if (loadProblem.Exists())
        return loadProblem.RestartText();
    StartupSettings settings;
    const SettingsProblem problem = ReadRunStartupSettings(file, &settings);
    if (problem.Exists())
        return problem.RestartText();

    const RunningFlock former = SetRunningFlockAside();
    g_FarAgentsMode = settings.farAgents;
    const FlockBuildResult result =
        StartFlock(settings.nNumAgents, settings.nGroupSize, settings.nThreads, settings.nSeed);
    std::string error;
    if (result != FlockBuildResult::Built)
        error = "Not enough memory for a flock of " + std::to_string(settings.nNumAgents) + " agents";
    else if (!FitDrawingToFlock())
        error = "Not enough memory to draw " + std::to_string(settings.nNumAgents) + " agents";
    // Without a device the next frame move fits the drawing; a fit that
    // failed here is tried once more there, and says so when it fails again.
    g_bRebuildInstanceData = true;
    if (error.empty())
    {
        ReleaseRunningFlock(former);
        return {};
    }
    RestoreRunningFlock(former);
    // Its drawing was given up for the new one's: it fitted, and is made again.
    if (FitDrawingToFlock())
        g_bRebuildInstanceData = false;
    return error;
}
