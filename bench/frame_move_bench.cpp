// The program's own OnFrameMove (the flock's step, then every agent's world
// matrix and colour into the arrays the renderer uploads) on 1, 2, 4, ...
// workers over agent counts in groups of ten; beside it a memcpy of the bytes
// the fill writes, as the floor for the fill.
#include "bench_flock.h"

#include "app/FrameUpdate.h"
#include "app/Startup.h"
#include "flock/FlockAgent.h"
#include "foundation/WorkerPool.h"

#include <cstring>
#include <vector>

namespace {

const std::vector<int64_t> kAgentCounts = {10000, 100000, 1000000, 10000000};
constexpr size_t kBytesPerAgent = sizeof(D3DXMATRIX) + sizeof(D3DXCOLOR);

// Per-instance arrays for every agent of the bench flock, made here rather than
// by the first frame move, which would also want a device for its buffer.
class InstanceArrays
{
public:
    InstanceArrays()
    {
        g_InstanceMatrices = new D3DXMATRIX[g_Agents.size()];
        g_InstanceColors = new D3DXCOLOR[g_Agents.size()];
        g_InstanceLooks = new AgentLook[g_Agents.size()];
        g_nInstanceCapacity = static_cast<int>(g_Agents.size());
        g_bRebuildInstanceData = false;
    }
    ~InstanceArrays() { FreeInstanceArrays(); }
};

void FrameMove(benchmark::State& state)
{
    if (!BenchFlock(state, static_cast<int>(state.range(0))))
        return;
    StartFlockWorkers(static_cast<int>(state.range(1)));
    InstanceArrays arrays;
    for (auto _ : state)
    {
        OnFrameMove(nullptr, 0.0, 1.0f / 60.0f, nullptr);
        benchmark::ClobberMemory();
    }
    ReportSteps(state, g_Agents.size(), g_pWorkerPool->WorkerCount());
    StopFlockWorkers();
}

void Memcpy(benchmark::State& state)
{
    const size_t nAgents = static_cast<size_t>(state.range(0));
    const std::vector<char> source(nAgents * kBytesPerAgent, 1);
    std::vector<char> destination(nAgents * kBytesPerAgent);
    for (auto _ : state)
    {
        std::memcpy(destination.data(), source.data(), source.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * source.size()));
}

}  // namespace

BENCHMARK(FrameMove)->Apply([](auto* b) { SweepWorkers(b, kAgentCounts); }) -> Unit(benchmark::kMillisecond)
    -> UseRealTime();
BENCHMARK(Memcpy)
    ->ArgName("agents")
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Arg(10000000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
