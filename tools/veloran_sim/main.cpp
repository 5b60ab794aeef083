// Steps the flock that settings.ini describes without any window: one run,
// printing a summary line per second of simulated time and the speed, or a
// sweep of runs over weights and seeds on every core. Either may write the
// flock's measures to a CSV file and the agents' state to .npy snapshots.

#include "SimOptions.h"
#include "SimRun.h"
#include "StopSignal.h"
#include "SweepRunner.h"
#include "config/SettingsFile.h"
#include "config/StartupSettings.h"
#include "flock/FlockSeed.h"
#include "flock/MetricsLog.h"
#include "foundation/DebugDraw.h"

#include <cstdio>
#include <memory>
#include <thread>

namespace {

int Fail(const std::string& error)
{
    std::fprintf(stderr, "veloran-sim: %s\n", error.c_str());
    return 1;
}

SimRunConfig RunConfigOf(const SimOptions& options, const StartupSettings& settings)
{
    SimRunConfig config;
    config.nAgents = options.nAgents ? static_cast<int32_t>(options.nAgents) : settings.nNumAgents;
    config.nGroupSize = settings.nGroupSize;
    config.nThreads = settings.nThreads;
    config.nSteps = options.nSteps;
    config.dStep = options.dStep;
    config.bMetrics = !options.metricsPath.empty();
    config.nMetricsEvery = options.nMetricsEvery;
    config.snapshotsDir = options.snapshotsDir;
    config.nSnapshotEvery = options.nSnapshotEvery;
    return config;
}

bool IsSweep(const SimOptions& options)
{
    return !options.sweep.empty() || !options.seeds.empty();
}

std::string Run(const SimOptions& options, const StartupSettings& settings, const MetricsSink& sink)
{
    const StopRequest stop = InstallStopSignals();
    SimRunConfig config = RunConfigOf(options, settings);
    const uint32_t nSeed = settings.nSeed.value_or(kDefaultFlockSeed);
    if (!IsSweep(options))
    {
        config.bSeedGiven = settings.nSeed.has_value();
        config.bSummaries = true;
        std::string error = RunFlock(config, {0, nSeed, CurrentSimWeights()}, sink, stop);
        return error.empty() && stop.IsRequested() ? "stopped by a signal" : error;
    }
    SweepJob job;
    job.config = config;
    // Each run alone on one core is the faster way to fill the machine (the
    // README gives the figures); --threads asks for another.
    job.config.nThreads = options.nThreads.value_or(1);
    job.config.bSeedGiven = true;
    job.runs = PlanSweep(CurrentSimWeights(), options.sweep,
                         options.seeds.empty() ? std::vector<uint32_t>{nSeed} : options.seeds);
    const long nCores = std::max(1L, long(std::thread::hardware_concurrency()));
    job.nAtOnce = static_cast<int>(options.nJobs ? options.nJobs : nCores);
    job.bLastFirst = options.bLastFirst;
    job.bProgress = true;
    const std::string error = RunSweep(job, sink, stop);
    return error.empty() && stop.IsRequested() ? "stopped by a signal" : error;
}

}  // namespace

int main(int argc, char** argv)
{
    SimOptions options;
    const std::string optionsError = ParseSimOptions(std::vector<std::string>(argv + 1, argv + argc), &options);
    if (!optionsError.empty())
    {
        std::fprintf(stderr, "veloran-sim: %s\n", optionsError.c_str());
        return 2;
    }
    if (options.bHelp)
    {
        std::fputs(kSimUsageText, stdout);
        return 0;
    }

    auto pDebugDraw = std::make_unique<DebugDraw>();
    auto pSettings = std::make_unique<SettingsFile>();
    if (!SettingsFile::GetSingleton().Load())
        return Fail(SettingsFileMissing("").StartupText());
    StartupSettings settings;
    StartupOverrides overrides;
    overrides.nThreads = options.nThreads;
    overrides.nSeed = options.nSeed;
    const SettingsProblem problem = ReadStartupSettings(*pSettings, overrides, &settings);
    if (problem.Exists())
        return Fail(problem.StartupText());

    MetricsLog log;
    if (!options.metricsPath.empty())
    {
        const std::string error = log.Open(options.metricsPath);
        if (!error.empty())
            return Fail(error);
    }
    const MetricsSink sink = [&log](const std::string& text) { return log.Append(text); };
    const std::string runError = Run(options, settings, sink);
    const std::string closeError = options.metricsPath.empty() ? std::string() : log.Close();
    if (!closeError.empty())
        return Fail(closeError);
    return runError.empty() ? 0 : Fail(runError);
}
