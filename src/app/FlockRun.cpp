/*
 * Builds, replaces and frees the one running flock, held in global raw pointers. StartFlock makes
 * the workers first, builds the flock's state on them, then gives both to a new stepper; StopFlock
 * frees the three in reverse. RestartFlock reads and checks the settings before it touches the old
 * flock, and falls back to the old size if the new build fails.
 */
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
#include "foundation/WorkerPool.h"
#include "platform/win32/crt_random.h"

#include <memory>

WorkerPool* g_pWorkerPool = nullptr;
FlockStepper* g_pFlockStepper = nullptr;
FarAgentsMode g_FarAgentsMode = FarAgentsMode::Auto;

namespace {

uint32_t s_nStepDrawsSeed = kDefaultStepDrawsSeed;

// Per-instance storage, arrays and vertex buffers, follows the agent count at
// the next frame move.
void BuildAndStart(int32_t nNumAgents, int32_t nGroupSize, int nThreads, std::optional<uint32_t> nSeed,
                   FlockBuildResult* pResult)
{
    *pResult = StartFlock(nNumAgents, nGroupSize, nThreads, nSeed);
    g_bRebuildInstanceData = true;
}

}  // namespace

FlockBuildResult StartFlock(int32_t nNumAgents, int32_t nGroupSize, int nThreads, std::optional<uint32_t> nSeed)
{
    // The old flock goes before the new one is allocated, so the two never take memory together.
    StopFlock();
    s_nStepDrawsSeed = StepDrawsSeed(nSeed.value_or(kDefaultFlockSeed));
    if (nSeed)
        crt_srand(*nSeed);
    g_pWorkerPool = new WorkerPool(nThreads);
    std::unique_ptr<FlockState> pFlock;
    const FlockBuildResult result = BuildFlockState(nNumAgents, nGroupSize, *g_pWorkerPool, &pFlock);
    if (result != FlockBuildResult::Built)
    {
        // The workers already run here, while the flock and stepper are still null; deleting a
        // null pointer does nothing, so StopFlock fits this half-built state.
        StopFlock();
        return result;
    }
    g_pFlock = pFlock.release();
    g_pFlockStepper = new FlockStepper(*g_pFlock, *g_pWorkerPool);
    // Seeds a second time, after the build, so the step's draws begin at the same point however
    // many numbers the build took.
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
    // The stepper was made from references to the flock and the workers, so it goes first.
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

    g_FarAgentsMode = settings.farAgents;
    // The old sizes are noted before StopFlock, which deletes the pool that WorkerCount asks.
    const int32_t nOldAgents = g_nNumAgents;
    const int32_t nOldGroupSize = g_nGroupSize;
    const int nOldThreads = g_pWorkerPool ? g_pWorkerPool->WorkerCount() : settings.nThreads;
    StopFlock();
    FlockBuildResult result;
    BuildAndStart(settings.nNumAgents, settings.nGroupSize, settings.nThreads, settings.nSeed, &result);
    if (result == FlockBuildResult::Built)
        return {};
    // The flock that ran fitted in memory, so one of its size takes its place.
    BuildAndStart(nOldAgents, nOldGroupSize, nOldThreads, settings.nSeed, &result);
    return std::string(kOutOfMemoryReason) + ", so a new flock of the former size runs";
}
