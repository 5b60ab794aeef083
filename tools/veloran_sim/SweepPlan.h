// What a sweep runs: every combination of the swept weights' values, each
// with every seed, numbered in a fixed order (the first --sweep varies
// slowest, the seed fastest), so that a run's number names the same values
// and seed however the runs are scheduled.
#pragma once

#include "SimWeights.h"

#include <cstdint>
#include <string>
#include <vector>

struct SweepAxis
{
    size_t nWeight;  // index in SimWeights()
    std::vector<float> values;
};

struct SweepRunSpec
{
    uint32_t nRun;
    uint32_t nSeed;
    SimWeightValues weights;
};

// Reads "KEY=V1,V2,..." or "KEY=FROM:TO:COUNT" (COUNT values evenly from FROM
// to TO, both ends included). An empty text on success, else one line naming
// what is wrong.
std::string ParseSweepAxis(const std::string& text, SweepAxis* pAxis);

// Reads "A-B" (A to B, both included) or "N" into the seeds, in order.
std::string ParseSeedList(const std::string& text, std::vector<uint32_t>* pSeeds);

// Every run of the sweep: the base weights with the axes' values set, for each
// seed. A key swept twice is refused by ParseSweepAxes' caller.
std::vector<SweepRunSpec> PlanSweep(const SimWeightValues& base, const std::vector<SweepAxis>& axes,
                                    const std::vector<uint32_t>& seeds);
