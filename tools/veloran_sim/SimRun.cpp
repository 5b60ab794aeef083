/*
 * Carries out one run: it builds the flock, optionally sends a metrics header, then steps,
 * measures and takes snapshots until the last step, an error or a stop request. The weights live
 * in global variables that StoreSimWeights overwrites, so two runs at once in one process would
 * disturb each other. Failures travel as texts, and the first that isn't empty ends the run and
 * becomes its result. A requested stop is no failure and returns an empty text.
 */
#include "SimRun.h"

#include "NpyFile.h"
#include "config/StartupSettings.h"
#include "flock/FlockMetrics.h"
#include "flock/FlockSeed.h"
#include "flock/FlockStateBuild.h"
#include "flock/FlockStepper.h"
#include "flock/MetricsCsv.h"
#include "flock/SteeringParams.h"
#include "flock/StepParams.h"
#include "platform/files/file_replace.h"
#include "platform/win32/crt_random.h"

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sys/stat.h>

namespace {

// Sums in double so that small speeds still count in the total of a very large flock. The flock
// must have an agent, or the division is zero by zero.
float MeanAgentSpeed(const FlockState& flock)
{
    double dSum = 0.0;
    for (uint32_t nAgent = 0; nAgent < flock.AgentCount(); ++nAgent)
        dSum += flock.Get(FlockVector::Velocity, nAgent).Length();
    return static_cast<float>(dSum / static_cast<double>(flock.AgentCount()));
}

void PrintSummary(long nStep, const FlockState& flock)
{
    const Vector3 vRoot = flock.Position(flock.Root());
    std::printf("frame %6ld  agents %u  root (%8.2f, %8.2f, %8.2f)  mean speed %6.2f\n", nStep, flock.AgentCount(),
                vRoot.x, vRoot.y, vRoot.z, MeanAgentSpeed(flock));
}

std::string MakeFolder(const std::string& path)
{
    // A path that already exists counts as success, so a folder can be used again. mkdir creates
    // only the last part of the path, so a missing parent is an error.
    if (mkdir(path.c_str(), 0777) == 0 || errno == EEXIST)
        return {};
    return path + ": cannot make the folder: " + std::strerror(errno);
}

// The step's number in a snapshot's name, six digits at least so that the
// files sort by step.
std::string SnapshotPath(const std::string& dir, const char* szKind, long nStep)
{
    char szName[64];
    std::snprintf(szName, sizeof szName, "/%s-%06ld.npy", szKind, nStep);
    return dir + szName;
}

std::string WriteSnapshot(const std::string& dir, const FlockState& flock, long nStep)
{
    const ReplaceRules rules{ReplaceTarget::OwnName, false, {}};
    std::string error = ReplaceFileContents(SnapshotPath(dir, "positions", nStep), AgentVectorsNpy(flock, false), rules);
    if (error.empty())
        error = ReplaceFileContents(SnapshotPath(dir, "headings", nStep), AgentVectorsNpy(flock, true), rules);
    return error;
}

MetricsRunInfo RunInfo(const SweepRunSpec& run, const FlockState& flock, long nStep, double dStep)
{
    MetricsRunInfo info{};
    info.nRun = run.nRun;
    // Multiplied out from the step number rather than added up step by step, so rounding errors
    // don't pile up: step 600 at 1/60 s is 10 s.
    info.dTime = static_cast<double>(nStep) * dStep;
    info.nFrame = static_cast<uint64_t>(nStep);
    info.nAgents = flock.AgentCount();
    info.nSeed = run.nSeed;
    for (size_t i = 0; i < kSimWeightCount; ++i)
        info.weights[i] = run.weights[i];
    return info;
}

// The flock and what steps and measures it, made once for the run.
struct SimFlock
{
    // Members are destroyed in reverse order, so the measurer and the stepper go before the flock
    // and the pool they were made from.
    std::unique_ptr<WorkerPool> pWorkers;
    std::unique_ptr<FlockState> pFlock;
    std::unique_ptr<FlockStepper> pStepper;
    std::unique_ptr<FlockMeasurer> pMeasurer;
};

std::string BuildSimFlock(const SimRunConfig& config, const SweepRunSpec& run, SimFlock* pSim)
{
    // The order matters here: the weights and the seed are set before the flock is built, and the
    // stepper and the measurer need the finished flock and pool.
    StoreSimWeights(run.weights);
    pSim->pWorkers = std::make_unique<WorkerPool>(config.nThreads);
    crt_srand(run.nSeed);
    if (BuildFlockState(config.nAgents, config.nGroupSize, *pSim->pWorkers, &pSim->pFlock) != FlockBuildResult::Built)
        return kOutOfMemoryReason;
    // Restarts the generator after the build, so the steps' draws don't depend on how many the
    // build used. Without a given seed they carry on from where the build stopped.
    if (config.bSeedGiven)
        crt_srand(StepDrawsSeed(run.nSeed));
    pSim->pStepper = std::make_unique<FlockStepper>(*pSim->pFlock, *pSim->pWorkers);
    if (config.bMetrics)
        pSim->pMeasurer = std::make_unique<FlockMeasurer>(*pSim->pFlock, *pSim->pWorkers);
    return {};
}

std::string WriteMetricsRow(const SimRunConfig& config, const SweepRunSpec& run, const SimFlock& sim, long nStep,
                            FlockMetrics* pMetrics, const MetricsSink& sink)
{
    sim.pMeasurer->Measure(*sim.pFlock, g_fViewDistance, g_bSeekToGoal, g_vGoal, pMetrics);
    return sink(MetricsCsvRow(RunInfo(run, *sim.pFlock, nStep, config.dStep), *pMetrics));
}

std::string AfterStep(const SimRunConfig& config, const SweepRunSpec& run, const SimFlock& sim, long nStep,
                      FlockMetrics* pMetrics, const MetricsSink& sink)
{
    // Counts from step 1, so with K = 10 a run of 25 steps writes rows at 10 and 20 and none for
    // its last step.
    if (config.bMetrics && nStep % config.nMetricsEvery == 0)
    {
        const std::string error = WriteMetricsRow(config, run, sim, nStep, pMetrics, sink);
        if (!error.empty())
            return error;
    }
    // The folder is tested first because nSnapshotEvery is 0 by default, and a remainder by zero
    // is undefined.
    if (!config.snapshotsDir.empty() && nStep % config.nSnapshotEvery == 0)
        return WriteSnapshot(config.snapshotsDir, *sim.pFlock, nStep);
    return {};
}

}  // namespace

std::string RunFlock(const SimRunConfig& config, const SweepRunSpec& run, const MetricsSink& sink, StopRequest stop)
{
    // Made before the flock, so that a bad path ends the run before the costly build.
    if (!config.snapshotsDir.empty())
    {
        const std::string error = MakeFolder(config.snapshotsDir);
        if (!error.empty())
            return error;
    }
    SimFlock sim;
    std::string error = BuildSimFlock(config, run, &sim);
    if (!error.empty())
        return error;
    if (config.bSummaries)
        std::printf("veloran-sim: %d agents in groups of at most %d, %ld frames of %.4f s on %d threads (%s)\n",
                    config.nAgents, config.nGroupSize, config.nSteps, config.dStep, sim.pWorkers->WorkerCount(),
                    StepPathName(sim.pStepper->Path()));
    // Reused by each row. The measure before the first step serves only the header, so step 0 gets
    // no row.
    FlockMetrics metrics;
    if (config.bMetrics)
    {
        // The header's levels are the flock's, which the first measure gives.
        sim.pMeasurer->Measure(*sim.pFlock, g_fViewDistance, g_bSeekToGoal, g_vGoal, &metrics);
        error = sink(MetricsCsvHeader(metrics.levels.size()));
    }
    const float fStep = static_cast<float>(config.dStep);
    // The number of steps between summary lines: 60 for a step of 1/60 s, 3 for 0.3 s. The floor
    // of 1 keeps the remainder below from dividing by zero when a long step rounds to none.
    const long nStepsPerSecond = std::max(1L, std::lround(1.0 / config.dStep));
    double dStepSeconds = 0.0;
    long nStep = 1;
    // nStep is raised once more after the final pass, even one that ended in an error, so nStep -
    // 1 steps have been taken when the loop ends.
    for (; nStep <= config.nSteps && error.empty() && !stop.IsRequested(); ++nStep)
    {
        // The clock covers the step alone, which keeps measuring, snapshots and printing out of
        // the reported speed.
        const auto start = std::chrono::steady_clock::now();
        sim.pStepper->Step(CurrentStepParams(fStep));
        dStepSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        error = AfterStep(config, run, sim, nStep, &metrics, sink);
        if (config.bSummaries && (nStep % nStepsPerSecond == 0 || nStep == config.nSteps))
            PrintSummary(nStep, *sim.pFlock);
    }
    // Above 1 means that at least one step ran, so there is a measured time to divide by.
    if (config.bSummaries && nStep > 1)
    {
        std::printf("steps per second %.2f\n", static_cast<double>(nStep - 1) / dStepSeconds);
        std::printf("flock bytes per agent %.1f\n",
                    static_cast<double>(sim.pFlock->StateBytes()) / static_cast<double>(sim.pFlock->AgentCount()));
    }
    return error;
}
