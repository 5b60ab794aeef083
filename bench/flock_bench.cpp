// The flock's step on 1, 2, 4, ... workers over agent counts in groups of ten,
// beside today's walk of the tree on one thread and a structure-of-arrays loop
// of the same arithmetic as yardsticks. The build is measured with the teardown
// (teardown_bench).
#include "bench_flock.h"
#include "soa_baseline.h"

#include "flock/FlockAgent.h"
#include "flock/FlockBuild.h"
#include "foundation/DebugDraw.h"
#include "foundation/WorkerPool.h"
#include "platform/win32/crt_random.h"

namespace {

const std::vector<int64_t> kAgentCounts = {10000, 100000, 1000000, 10000000};

// The root's own recursive Update: the step as it is defined, on the calling thread.
void Walk(benchmark::State& state)
{
    FlockGroup* pRoot = BenchFlock(state, static_cast<int>(state.range(0)));
    if (!pRoot)
        return;
    FlockEntityList noSiblings;
    for (auto _ : state)
    {
        pRoot->Update(1.0f / 60.0f, nullptr, &noSiblings);
        benchmark::ClobberMemory();
    }
    ReportSteps(state, g_Agents.size(), 1);
}

void Step(benchmark::State& state)
{
    FlockGroup* pRoot = BenchFlock(state, static_cast<int>(state.range(0)));
    if (!pRoot)
        return;
    WorkerPool workers(static_cast<int>(state.range(1)));
    FlockStepper stepper(pRoot, workers);
    FlockEntityList noSiblings;
    for (auto _ : state)
    {
        stepper.Step(1.0f / 60.0f, &noSiblings);
        benchmark::ClobberMemory();
    }
    ReportSteps(state, g_Agents.size(), workers.WorkerCount());
}

void SoaBaselineStep(benchmark::State& state)
{
    const size_t nAgents = static_cast<size_t>(state.range(0));
    SoaFlock flock(nAgents, kBenchGroupSize);
    for (auto _ : state)
    {
        flock.Step(1.0f / 60.0f);
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(flock.Checksum());
    ReportSteps(state, nAgents, 1);
}

}  // namespace

BENCHMARK(Walk)
    ->ArgName("agents")
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Arg(10000000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(Step)->Apply([](auto* b) { SweepWorkers(b, kAgentCounts); }) -> Unit(benchmark::kMillisecond)
    -> UseRealTime();
BENCHMARK(SoaBaselineStep)
    ->ArgName("agents")
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
