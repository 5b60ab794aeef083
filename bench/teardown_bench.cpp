// The flock's build and its teardown at the largest agent counts, in groups of
// two and of ten. Groups of two make the deepest tree with the most groups, so
// a teardown moves most often between the pool blocks of different levels.
#include "flock/FlockAgent.h"
#include "flock/FlockBuild.h"
#include "foundation/DebugDraw.h"
#include "platform/win32/crt_random.h"

#include <benchmark/benchmark.h>

namespace {

bool BuildBenchFlock(benchmark::State& state)
{
    crt_srand(1);
    if (BuildFlock(static_cast<int32_t>(state.range(0)), static_cast<int32_t>(state.range(1))) ==
        FlockBuildResult::Built)
        return true;
    state.SkipWithError("the flock could not be built");
    return false;
}

void FlockBuildAtTheLimits(benchmark::State& state)
{
    DebugDraw debugDraw;
    DestroyFlock();
    for (auto _ : state)
    {
        if (!BuildBenchFlock(state))
            return;
        state.PauseTiming();
        DestroyFlock();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void FlockTeardownAtTheLimits(benchmark::State& state)
{
    DebugDraw debugDraw;
    DestroyFlock();
    for (auto _ : state)
    {
        state.PauseTiming();
        if (!BuildBenchFlock(state))
            return;
        state.ResumeTiming();
        DestroyFlock();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void SweepLimits(benchmark::internal::Benchmark* pBenchmark)
{
    pBenchmark->ArgNames({"agents", "group"});
    for (int64_t nAgents : {1000000, 10000000})
        for (int64_t nGroupSize : {2, 10})
            pBenchmark->Args({nAgents, nGroupSize});
    pBenchmark->Unit(benchmark::kMillisecond)->UseRealTime();
}

}  // namespace

BENCHMARK(FlockBuildAtTheLimits)->Apply(SweepLimits);
BENCHMARK(FlockTeardownAtTheLimits)->Apply(SweepLimits);
