// The flock's step on 1, 2, 4, ... workers over agent counts in groups of ten,
// beside the walk of the tree of objects on one thread, which defines a step,
// and a structure-of-arrays loop of the same arithmetic as yardsticks.
// OneThreadAgainstTheWalk times the walk and the stepper on one thread in each
// iteration and reports their ratio, which a busy machine slows alike.
#include "bench_flock.h"
#include "soa_baseline.h"

#include "flock/FlockAgent.h"
#include "flock/FlockBuild.h"
#include "flock/FlockStateBuild.h"
#include "flock/FlockStepper.h"
#include "foundation/WorkerPool.h"
#include "platform/win32/crt_random.h"

#include <chrono>
#include <memory>

namespace {

const std::vector<int64_t> kAgentCounts = {10000, 100000, 1000000, 10000000};
constexpr float kFrame = 1.0f / 60.0f;

// The root's own recursive Update: the step as it is defined, on the calling thread.
void Walk(benchmark::State& state)
{
    FlockGroup* pRoot = BenchTree(state, static_cast<int>(state.range(0)));
    if (!pRoot)
        return;
    FlockEntityList noSiblings;
    for (auto _ : state)
    {
        pRoot->Update(kFrame, nullptr, &noSiblings);
        benchmark::ClobberMemory();
    }
    ReportSteps(state, g_Agents.size(), 1);
}

void Step(benchmark::State& state)
{
    FlockState* pFlock = BenchFlock(state, static_cast<int>(state.range(0)));
    if (!pFlock)
        return;
    WorkerPool workers(static_cast<int>(state.range(1)));
    FlockStepper stepper(*pFlock, workers);
    for (auto _ : state)
    {
        stepper.Step(CurrentStepParams(kFrame));
        benchmark::ClobberMemory();
    }
    ReportSteps(state, pFlock->AgentCount(), workers.WorkerCount());
    state.SetLabel(StepPathName(stepper.Path()));
}

// Every instruction-set path on one thread.
void StepPaths(benchmark::State& state)
{
    FlockState* pFlock = BenchFlock(state, static_cast<int>(state.range(0)));
    const std::vector<StepPath> paths = AvailableStepPaths();
    const size_t nPath = static_cast<size_t>(state.range(1));
    if (!pFlock || nPath >= paths.size())
    {
        state.SkipWithError("no such path on this processor");
        return;
    }
    WorkerPool workers(1);
    FlockStepper stepper(*pFlock, workers, paths[nPath]);
    for (auto _ : state)
    {
        stepper.Step(CurrentStepParams(kFrame));
        benchmark::ClobberMemory();
    }
    ReportSteps(state, pFlock->AgentCount(), 1);
    state.SetLabel(StepPathName(paths[nPath]));
}

// The same flock as a tree and in arrays, stepped on one thread each, in turn.
void OneThreadAgainstTheWalk(benchmark::State& state)
{
    const int nAgents = static_cast<int>(state.range(0));
    DestroyFlock();
    crt_srand(1);
    if (BuildFlock(nAgents, kBenchGroupSize) != FlockBuildResult::Built)
    {
        state.SkipWithError("the flock could not be built");
        return;
    }
    WorkerPool workers(1);
    std::unique_ptr<FlockState> pFlock;
    crt_srand(1);
    if (BuildFlockState(nAgents, kBenchGroupSize, workers, &pFlock) != FlockBuildResult::Built)
    {
        state.SkipWithError("the flock could not be built");
        return;
    }
    FlockStepper stepper(*pFlock, workers);
    FlockEntityList noSiblings;
    using Clock = std::chrono::steady_clock;
    Clock::duration walked{}, stepped{};
    for (auto _ : state)
    {
        const Clock::time_point start = Clock::now();
        g_pFlockRoot->Update(kFrame, nullptr, &noSiblings);
        const Clock::time_point between = Clock::now();
        stepper.Step(CurrentStepParams(kFrame));
        walked += between - start;
        stepped += Clock::now() - between;
        benchmark::ClobberMemory();
    }
    const double dBodySteps = double(state.iterations()) * pFlock->BodyCount();
    state.counters["walk_ns_per_body"] = std::chrono::duration<double, std::nano>(walked).count() / dBodySteps;
    state.counters["step_ns_per_body"] = std::chrono::duration<double, std::nano>(stepped).count() / dBodySteps;
    state.counters["speedup"] = double(walked.count()) / double(stepped.count());
    state.SetLabel(StepPathName(stepper.Path()));
    DestroyFlock();
}

void SoaBaselineStep(benchmark::State& state)
{
    const size_t nAgents = static_cast<size_t>(state.range(0));
    SoaFlock flock(nAgents, kBenchGroupSize);
    for (auto _ : state)
    {
        flock.Step(kFrame);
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
BENCHMARK(StepPaths)
    ->ArgNames({"agents", "path"})
    ->ArgsProduct({{1000000}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(OneThreadAgainstTheWalk)->ArgName("agents")->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(SoaBaselineStep)
    ->ArgName("agents")
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
