// The flock's step and build, swept over agent counts in groups of ten, beside a
// structure-of-arrays loop of the same arithmetic as the yardstick.
#include "soa_baseline.h"

#include "flock/FlockAgent.h"
#include "flock/FlockBuild.h"
#include "foundation/DebugDraw.h"
#include "platform/win32/crt_random.h"

#include <benchmark/benchmark.h>

#include <functional>

namespace {

constexpr int kGroupSize = 10;

size_t CountEntities(const FlockEntity* pEntity)
{
    const FlockGroup* pGroup = dynamic_cast<const FlockGroup*>(pEntity);
    size_t nCount = 1;
    if (pGroup)
        for (const FlockEntity* pChild : pGroup->m_Children)
            nCount += CountEntities(pChild);
    return nCount;
}

void ReportPerEntityStep(benchmark::State& state, size_t nAgents, size_t nEntities)
{
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * nAgents));
    state.counters["per_entity_step"] = benchmark::Counter(
        static_cast<double>(state.iterations() * nEntities), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void Step(benchmark::State& state)
{
    DebugDraw debugDraw;
    crt_srand(1);
    if (BuildFlock(static_cast<int32_t>(state.range(0)), kGroupSize) != FlockBuildResult::Built)
    {
        state.SkipWithError("the flock could not be built");
        return;
    }
    const size_t nEntities = CountEntities(g_pFlockRoot);
    FlockEntityList noSiblings;
    for (auto _ : state)
    {
        g_pFlockRoot->Update(1.0f / 60.0f, nullptr, &noSiblings);
        benchmark::ClobberMemory();
    }
    ReportPerEntityStep(state, g_Agents.size(), nEntities);
    DestroyFlock();
}

void Build(benchmark::State& state)
{
    DebugDraw debugDraw;
    for (auto _ : state)
    {
        crt_srand(1);
        if (BuildFlock(static_cast<int32_t>(state.range(0)), kGroupSize) != FlockBuildResult::Built)
        {
            state.SkipWithError("the flock could not be built");
            return;
        }
        state.PauseTiming();
        DestroyFlock();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void SoaBaselineStep(benchmark::State& state)
{
    const size_t nAgents = static_cast<size_t>(state.range(0));
    SoaFlock flock(nAgents, kGroupSize);
    for (auto _ : state)
    {
        flock.Step(1.0f / 60.0f);
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(flock.Checksum());
    ReportPerEntityStep(state, nAgents, nAgents);
}

}  // namespace

BENCHMARK(Step)->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(SoaBaselineStep)->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(Build)->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMillisecond);
