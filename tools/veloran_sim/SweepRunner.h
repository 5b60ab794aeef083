// Runs a sweep's runs, as many at once as asked, each in a child process of
// its own, and writes their metrics rows to one file in the order of the runs'
// numbers: the file is the same bytes whatever ran beside a run and in
// whatever order the runs finished.
#pragma once

#include "SimRun.h"
#include "SweepPlan.h"
#include "foundation/StopRequest.h"

#include <string>
#include <vector>

struct SweepJob
{
    SimRunConfig config;  // each run's; its snapshots go to a folder run-NNNNNN of its own
    std::vector<SweepRunSpec> runs;
    int nAtOnce = 1;
    bool bLastFirst = false;  // starts the runs from the last (the file stays the same)
    bool bProgress = false;   // a progress line on stderr
};

// Takes the metrics file's text in the file's order; null: the rows are dropped.
// An empty text when every run ran (or the stop came), else the first failure.
std::string RunSweep(const SweepJob& job, const MetricsSink& sink, StopRequest stop);
