#include "bench_flock.h"

#include "flock/FlockAgent.h"
#include "flock/FlockBuild.h"
#include "foundation/DebugDraw.h"
#include "foundation/WorkerPool.h"
#include "platform/win32/crt_random.h"

#include <functional>

namespace {

size_t CountEntities(const FlockEntity* pEntity)
{
    size_t nCount = 1;
    if (const FlockGroup* pGroup = dynamic_cast<const FlockGroup*>(pEntity))
        for (const FlockEntity* pChild : pGroup->m_Children)
            nCount += CountEntities(pChild);
    return nCount;
}

size_t s_nEntities = 0;

}  // namespace

FlockGroup* BenchFlock(benchmark::State& state, int nAgents)
{
    static DebugDraw s_DebugDraw;
    if (g_pFlockRoot && g_Agents.size() == size_t(nAgents))
        return g_pFlockRoot;
    DestroyFlock();
    crt_srand(1);
    if (BuildFlock(nAgents, kBenchGroupSize) != FlockBuildResult::Built)
    {
        state.SkipWithError("the flock could not be built");
        return nullptr;
    }
    s_nEntities = CountEntities(g_pFlockRoot);
    return g_pFlockRoot;
}

size_t BenchFlockEntities()
{
    return s_nEntities;
}

void SweepWorkers(benchmark::internal::Benchmark* pBenchmark, const std::vector<int64_t>& agentCounts)
{
    std::vector<int64_t> workerCounts;
    const int nHardware = WorkerPool::HardwareThreads();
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
