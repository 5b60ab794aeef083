/*
 * BenchFlock and BenchTree hand out the flock in one form each, arrays or tree, and build only
 * when the kept one has a different agent count. Before building, each drops both forms and seeds
 * the generator with 1, so builds start from the same random sequence. A returned pointer holds
 * only until a later call has to build. SweepWorkers and ReportSteps give the stepping benchmarks
 * their arguments and counters.
 */
#include "bench_flock.h"

#include "flock/FlockAgent.h"
#include "flock/FlockBuild.h"
#include "flock/FlockStateBuild.h"
#include "foundation/DebugDraw.h"
#include "foundation/WorkerPool.h"
#include "platform/win32/crt_random.h"

#include <memory>

namespace {

DebugDraw& Palette()
{
    static DebugDraw s_DebugDraw;
    return s_DebugDraw;
}

// One of the two is kept at a time: at ten million agents each is a gigabyte.
std::unique_ptr<FlockState> s_pFlock;

}  // namespace

FlockState* BenchFlock(benchmark::State& state, int nAgents)
{
    Palette();
    // The count alone identifies a flock, as the group size is constant. A reused flock continues
    // from where the previous benchmark's steps left it.
    if (s_pFlock && s_pFlock->AgentCount() == uint32_t(nAgents))
        return s_pFlock.get();
    DestroyFlock();
    s_pFlock.reset();
    crt_srand(1);
    WorkerPool workers(0);
    if (BuildFlockState(nAgents, kBenchGroupSize, workers, &s_pFlock) != FlockBuildResult::Built)
    {
        state.SkipWithError("the flock could not be built");
        return nullptr;
    }
    return s_pFlock.get();
}

FlockGroup* BenchTree(benchmark::State& state, int nAgents)
{
    Palette();
    if (g_pFlockRoot && g_Agents.size() == size_t(nAgents))
        return g_pFlockRoot;
    s_pFlock.reset();
    DestroyFlock();
    crt_srand(1);
    if (BuildFlock(nAgents, kBenchGroupSize) != FlockBuildResult::Built)
    {
        state.SkipWithError("the flock could not be built");
        return nullptr;
    }
    return g_pFlockRoot;
}

void SweepWorkers(benchmark::internal::Benchmark* pBenchmark, const std::vector<int64_t>& agentCounts)
{
    std::vector<int64_t> workerCounts;
    const int nHardware = WorkerPool::HardwareThreads();
    // The strict comparison keeps the hardware count from being listed twice: 8 threads give 1, 2,
    // 4, 8, and 12 give 1, 2, 4, 8, 12.
    for (int n = 1; n < nHardware; n *= 2)
        workerCounts.push_back(n);
    workerCounts.push_back(nHardware);
    pBenchmark->ArgNames({"agents", "workers"});
    for (int64_t nAgents : agentCounts)
        for (int64_t nWorkers : workerCounts)
            pBenchmark->Args({nAgents, nWorkers});
}

void ReportSteps(benchmark::State& state, size_t nAgents, int nWorkers)
{
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * nAgents));
    state.counters["steps_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["workers"] = nWorkers;
    state.counters["cores"] = WorkerPool::HardwareThreads();
}
