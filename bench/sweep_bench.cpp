// A sweep of 64 runs of 10,000 agents x 600 steps, run by the sweep runner the
// tool uses: on every core at once, against the same runs one after another on
// one worker each. SpeedUp is how many times as fast; Cores the machine's
// hardware threads. Workers is each run's worker count, the runs at once the
// cores over it: one run a core against fewer runs that share their workers.

#include "SimWeights.h"
#include "SweepRunner.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <thread>

namespace {

constexpr uint32_t kRuns = 64;

SweepJob SweepOfRuns(int nAtOnce, int nWorkersEach)
{
    SweepJob job;
    job.config.nAgents = 10000;
    job.config.nGroupSize = 10;
    job.config.nThreads = nWorkersEach;
    job.config.nSteps = 600;
    job.config.bSeedGiven = true;
    std::vector<uint32_t> seeds;
    for (uint32_t nSeed = 1; nSeed <= kRuns; ++nSeed)
        seeds.push_back(nSeed);
    job.runs = PlanSweep(CurrentSimWeights(), {}, seeds);
    job.nAtOnce = nAtOnce;
    return job;
}

double SweepSeconds(int nAtOnce, int nWorkersEach)
{
    const auto start = std::chrono::steady_clock::now();
    const std::string error = RunSweep(SweepOfRuns(nAtOnce, nWorkersEach), {}, {});
    if (!error.empty())
        std::fprintf(stderr, "sweep_bench: %s\n", error.c_str());
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void SweepOnAllCores(benchmark::State& state)
{
    const int nCores = std::max(1, int(std::thread::hardware_concurrency()));
    const int nWorkersEach = int(state.range(0));
    static const double s_dOneAfterAnother = SweepSeconds(1, 1);
    double dAllCores = 0.0;
    for (auto _ : state)
    {
        dAllCores = SweepSeconds(std::max(1, nCores / nWorkersEach), nWorkersEach);
        state.SetIterationTime(dAllCores);
    }
    state.counters["OneAfterAnotherSeconds"] = s_dOneAfterAnother;
    state.counters["SpeedUp"] = s_dOneAfterAnother / dAllCores;
    state.counters["Cores"] = nCores;
    state.counters["SpeedUpPerCore"] = s_dOneAfterAnother / dAllCores / nCores;
}

BENCHMARK(SweepOnAllCores)
    ->ArgName("Workers")
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

}  // namespace
