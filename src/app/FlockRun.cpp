#include "app/FlockRun.h"

#include "app/AgentRenderer.h"
#include "app/RunSettings.h"
#include "app/Tunables.h"
#include "config/SettingsFile.h"
#include "config/StartupSettings.h"
#include "flock/FlockBuild.h"
#include "flock/FlockMetrics.h"
#include "flock/FlockSeed.h"
#include "flock/FlockState.h"
#include "flock/FlockStateBuild.h"
#include "flock/FlockStepper.h"
#include "flock/MetricsCsv.h"
#include "flock/MetricsLog.h"
#include "flock/SteeringParams.h"
#include "foundation/WorkerPool.h"
#include "platform/dxut/dxut.h"
#include "platform/win32/crt_random.h"
#include "render/MetricsHistory.h"

#include <algorithm>

#include <memory>

WorkerPool* g_pWorkerPool = nullptr;
FlockStepper* g_pFlockStepper = nullptr;
FarAgentsMode g_FarAgentsMode = FarAgentsMode::Auto;

namespace {

uint32_t s_nStepDrawsSeed = kDefaultStepDrawsSeed;

// The running flock's measurer, made with it, and where its run stands: the
// rows of the log name them.
struct FlockMeasuring
{
    FlockMeasurer* pMeasurer;
    uint32_t nRun;    // flocks built before it in this run of the program
    uint32_t nSeed;   // the generator's state its build started from
    uint64_t nFrame;  // its steps so far
    double dTime;     // its seconds so far
};

FlockMeasuring s_measuring = {};
uint32_t s_nFlocksStarted = 0;
FlockMetrics s_metrics;
MetricsHistory s_history;

// The --metrics log, written while bOpen; its columns follow the first
// flock's levels.
struct MetricsLogging
{
    MetricsLog log;
    bool bOpen = false;
    uint32_t nEvery = 1;
    size_t nLevels = 0;  // 0 until the header is written
};

MetricsLogging s_logging;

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
    FlockMeasuring measuring;
};

// Takes the running flock out of the globals, which are then empty.
RunningFlock SetRunningFlockAside()
{
    const RunningFlock flock = {g_pFlock, g_pFlockStepper,  g_pWorkerPool,    g_nNumAgents,    g_nGroupSize,
                                g_vGoal,  crt_rand_state(), s_nStepDrawsSeed, g_FarAgentsMode, s_measuring};
    s_measuring = {};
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
    s_measuring = flock.measuring;
}

void ReleaseRunningFlock(const RunningFlock& flock)
{
    delete flock.measuring.pMeasurer;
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
    const uint32_t nFlockSeed = crt_rand_state();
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
    s_measuring = {new FlockMeasurer(*g_pFlock, *g_pWorkerPool), s_nFlocksStarted++, nFlockSeed, 0, 0.0};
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
    delete s_measuring.pMeasurer;
    s_measuring = {};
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
        s_history.Clear();
        return {};
    }
    RestoreRunningFlock(former);
    // Its drawing was given up for the new one's: it fitted, and is made again.
    if (FitDrawingToFlock())
        g_bRebuildInstanceData = false;
    return error;
}

namespace {

// The log's row of the measures just taken: the header before the first. A
// flock of another depth than the first's ends the log with the rows so far,
// since its columns would not match the header's.
std::string AppendMetricsRow()
{
    std::string text;
    if (s_logging.nLevels == 0)
    {
        s_logging.nLevels = s_metrics.levels.size();
        text = MetricsCsvHeader(s_logging.nLevels);
    }
    else if (s_metrics.levels.size() != s_logging.nLevels)
    {
        s_logging.bOpen = false;
        const std::string closeError = s_logging.log.Close();
        if (!closeError.empty())
            return closeError;
        return "The new flock has " + std::to_string(s_metrics.levels.size()) +
               " levels, the --metrics log's columns " + std::to_string(s_logging.nLevels) +
               ": the log ends with the rows before it";
    }
    MetricsRunInfo run = {s_measuring.nRun,   s_measuring.dTime,
                          s_measuring.nFrame, static_cast<uint32_t>(g_nNumAgents),
                          s_measuring.nSeed,  {}};
    const size_t nWeights = std::min(std::size(run.weights), kTunables.size());
    for (size_t n = 0; n < nWeights; ++n)
        run.weights[n] = *kTunables[n].pfValue;
    text += MetricsCsvRow(run, s_metrics);
    std::string error = s_logging.log.Append(text);
    if (!error.empty())
        s_logging.bOpen = false;
    return error;
}

}  // namespace

std::string OpenMetricsLog(const std::string& path, uint32_t nEvery)
{
    s_logging.nEvery = nEvery;
    const std::string error = s_logging.log.Open(path);
    s_logging.bOpen = error.empty();
    return error;
}

std::string MeasureFlockAfterStep(float fFlockSeconds, bool bForPlot)
{
    if (!s_measuring.pMeasurer)
        return {};
    ++s_measuring.nFrame;
    s_measuring.dTime += fFlockSeconds;
    const bool bLogRow = s_logging.bOpen && s_measuring.nFrame % s_logging.nEvery == 0;
    if (!bLogRow && !bForPlot)
        return {};
    s_measuring.pMeasurer->Measure(*g_pFlock, g_fViewDistance, g_bSeekToGoal, g_vGoal, &s_metrics);
    if (bForPlot && !s_metrics.levels.empty())
    {
        const LevelMetrics& agents = s_metrics.levels[0];
        s_history.Add(
            {s_measuring.dTime, {agents.fPolarisation, agents.fMilling, agents.fSpread, agents.fNearestSibling}});
    }
    return bLogRow ? AppendMetricsRow() : std::string();
}

std::string CloseMetricsLog()
{
    if (!s_logging.bOpen)
        return {};
    s_logging.bOpen = false;
    // A run ended before its first row still leaves the columns named.
    if (s_logging.nLevels == 0 && s_measuring.pMeasurer)
    {
        const std::string error = s_logging.log.Append(MetricsCsvHeader(s_measuring.pMeasurer->LevelCount()));
        if (!error.empty())
            return error;
    }
    return s_logging.log.Close();
}

const MetricsHistory& PlottedMeasures()
{
    return s_history;
}
