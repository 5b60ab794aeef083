// veloran-sim's command line.
#pragma once

#include "SweepPlan.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct SimOptions
{
    long nSteps = 600;
    double dStep = 1.0 / 60.0;
    long nAgents = 0;  // 0: the settings file's
    std::optional<int32_t> nThreads;
    std::optional<uint32_t> nSeed;
    std::string metricsPath;
    long nMetricsEvery = 1;
    std::string snapshotsDir;
    long nSnapshotEvery = 0;
    std::vector<SweepAxis> sweep;
    std::vector<uint32_t> seeds;  // --seeds; empty: the one seed
    long nJobs = 0;               // runs at once; 0: one per hardware thread
    bool bLastFirst = false;
    bool bHelp = false;
};

// The most agents the sim takes, where memory allows (the program itself stops
// at the settings' limit).
constexpr long kMaxSimAgents = 100000000;

extern const char kSimUsageText[];

// An empty text when the arguments (argv[1] on) are good, else one line naming
// the bad one.
std::string ParseSimOptions(const std::vector<std::string>& arguments, SimOptions* pOptions);
