// The flock the benchmarks step: built once per agent count in groups of ten
// and kept while the benchmarks of that count run, with a stepper on a pool of
// the asked number of workers.
#pragma once

#include "flock/FlockStepper.h"

#include <benchmark/benchmark.h>

#include <memory>

constexpr int kBenchGroupSize = 10;

// The flock of nAgents under g_pFlockRoot, or null (the state is told why)
// when it cannot be built. Builds anew only when the count changes.
FlockGroup* BenchFlock(benchmark::State& state, int nAgents);

// Entities in the tree of the bench flock: agents and groups.
size_t BenchFlockEntities();

// The worker counts the sweeps run: 1, 2, 4, ... and the hardware's own count.
void SweepWorkers(benchmark::internal::Benchmark* pBenchmark, const std::vector<int64_t>& agentCounts);

// Steps per second and agents per second of a finished run of steps.
void ReportSteps(benchmark::State& state, size_t nAgents, int nWorkers);
