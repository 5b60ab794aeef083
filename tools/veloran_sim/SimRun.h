// One run of the flock without a window: built from its seed with its
// weights, stepped at a fixed time step, measured every K-th step into metrics
// rows and written out as snapshots every K-th step where asked.
#pragma once

#include "SweepPlan.h"
#include "foundation/StopRequest.h"

#include <cstdint>
#include <functional>
#include <string>

struct SimRunConfig
{
    int32_t nAgents = 0;
    int32_t nGroupSize = 0;
    int nThreads = 0;  // 0: one worker per hardware thread
    long nSteps = 600;
    double dStep = 1.0 / 60.0;
    bool bSeedGiven = false;  // the step's draws restart from the seed's, as the program's do
    bool bMetrics = false;
    long nMetricsEvery = 1;
    std::string snapshotsDir;  // empty: no snapshots
    long nSnapshotEvery = 0;
    bool bSummaries = false;  // a line on stdout each simulated second, then the speed
};

// Takes the metrics file's text, the header first and then a row at a time:
// an empty text when written, else why not (which ends the run).
using MetricsSink = std::function<std::string(const std::string& text)>;

// Runs to the last step or until stop is requested between steps. An empty text
// when it ran, else the one line saying what failed.
std::string RunFlock(const SimRunConfig& config, const SweepRunSpec& run, const MetricsSink& sink,
                     StopRequest stop);
