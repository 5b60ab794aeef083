// The measures of the flock as comma-separated text: one header, then one row
// a sample, each ending in "\n". Floats are written with "%.9g" and the time
// with "%.17g", so each reads back to the value written; NaN is "nan".
//
// Columns: run,time,frame,agents,seed, the eight weights (ViewDistance,
// SeparationDistance, SeparationWeight, AlignmentWeight, CohesionWeight,
// GoalWeight, WanderWeight, MaxSpeed), goal_distance, then for each level, with
// the prefix agents, groups1 (the leaf groups), groups2, ...:
// PREFIX_polarisation, PREFIX_milling, PREFIX_spread, PREFIX_child_distance,
// PREFIX_nearest_sibling, PREFIX_alone_share, PREFIX_mean_speed,
// PREFIX_speed_sd, PREFIX_not_finite.
#pragma once

#include "flock/FlockMetrics.h"

#include <cstddef>
#include <cstdint>
#include <string>

// What names a run and its sample beside the measures.
struct MetricsRunInfo
{
    uint32_t nRun;
    double dTime;  // seconds of simulated time
    uint64_t nFrame;
    uint32_t nAgents;
    uint32_t nSeed;
    // In the header's order, each in its own unit as settings.ini writes it
    // (GoalWeight 0.7, not the slider's 7).
    float weights[8];
};

std::string MetricsCsvHeader(size_t nLevels);
std::string MetricsCsvRow(const MetricsRunInfo& run, const FlockMetrics& metrics);
