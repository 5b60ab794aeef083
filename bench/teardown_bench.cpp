// The flock's build on every worker and its teardown at the largest agent
// counts, in groups of two and of ten. Groups of two make the deepest tree
// with the most groups.
#include "flock/FlockStateBuild.h"
#include "foundation/DebugDraw.h"
#include "foundation/WorkerPool.h"
#include "platform/win32/crt_random.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Reseeds before every build, so each iteration builds from the same random sequence. On failure
// it marks the benchmark as skipped, and the caller must return at once.
bool BuildBenchFlock(benchmark::State& state, WorkerPool& workers, std::unique_ptr<FlockState>* ppFlock)
{
    crt_srand(1);
    if (BuildFlockState(static_cast<int32_t>(state.range(0)), static_cast<int32_t>(state.range(1)), workers, ppFlock) ==
        FlockBuildResult::Built)
        return true;
    state.SkipWithError("the flock could not be built");
    return false;
}

void FlockBuildAtTheLimits(benchmark::State& state)
{
    DebugDraw debugDraw;
    WorkerPool workers(0);
    std::unique_ptr<FlockState> pFlock;
    for (auto _ : state)
    {
        if (!BuildBenchFlock(state, workers, &pFlock))
            return;
        // Freeing the flock is kept off the clock, and leaves the pointer empty for the next
        // build.
        state.PauseTiming();
        pFlock.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["workers"] = workers.WorkerCount();
}

// The mirror of the build benchmark: the build runs with the clock paused, and only the reset that
// destroys the flock is timed.
void FlockTeardownAtTheLimits(benchmark::State& state)
{
    DebugDraw debugDraw;
    WorkerPool workers(0);
    std::unique_ptr<FlockState> pFlock;
    for (auto _ : state)
    {
        state.PauseTiming();
        if (!BuildBenchFlock(state, workers, &pFlock))
            return;
        state.ResumeTiming();
        pFlock.reset();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void SweepLimits(benchmark::internal::Benchmark* pBenchmark)
{
    pBenchmark->ArgNames({"agents", "group"});
    for (int64_t nAgents : {1000000, 10000000})
        for (int64_t nGroupSize : {2, 10})
            pBenchmark->Args({nAgents, nGroupSize});
    // Real time is needed because the build works on pool threads, whose CPU time the calling
    // thread's clock would not count.
    pBenchmark->Unit(benchmark::kMillisecond)->UseRealTime();
}

}  // namespace

// Both benchmarks take the same four cases, so build and teardown times can be compared row by
// row.
BENCHMARK(FlockBuildAtTheLimits)->Apply(SweepLimits);
BENCHMARK(FlockTeardownAtTheLimits)->Apply(SweepLimits);
