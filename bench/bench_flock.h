// The flock the benchmarks step: built once per agent count in groups of ten
// and kept while the benchmarks of that count run, in arrays for the stepper
// or as a tree of objects for the walk that defines a step.
#pragma once

#include "flock/FlockGroup.h"
#include "flock/FlockState.h"

#include <benchmark/benchmark.h>

constexpr int kBenchGroupSize = 10;

// The flock of nAgents in arrays, or null (the state is told why) when it
// cannot be built. Builds anew only when the count changes.
FlockState* BenchFlock(benchmark::State& state, int nAgents);

// The same flock as a tree of objects under g_pFlockRoot, or null.
FlockGroup* BenchTree(benchmark::State& state, int nAgents);

// The worker counts the sweeps run: 1, 2, 4, ... and the hardware's own count.
void SweepWorkers(benchmark::internal::Benchmark* pBenchmark, const std::vector<int64_t>& agentCounts);

// Steps per second and agents per second of a finished run of steps.
void ReportSteps(benchmark::State& state, size_t nAgents, int nWorkers);
