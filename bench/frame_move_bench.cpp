// The program's own OnFrameMove (the flock's step, then every agent's world
// matrix and colour into the arrays the renderer uploads) on 1, 2, 4, ...
// workers over agent counts in groups of ten; beside it a memcpy of the bytes
// the fill writes, as the floor for the fill.
#include "bench_flock.h"

#include "app/AgentRenderer.h"
#include "app/FlockRun.h"
#include "app/FrameUpdate.h"
#include "flock/FlockState.h"
#include "foundation/DebugDraw.h"
#include "foundation/WorkerPool.h"
#include "platform/win32/crt_random.h"
#include "render/DebugOverlay.h"

#include <cstring>
#include <vector>

namespace {

const std::vector<int64_t> kAgentCounts = {10000, 100000, 1000000, 10000000};
constexpr size_t kBytesPerAgent = sizeof(D3DXMATRIX) + sizeof(D3DXCOLOR);

// Per-instance arrays for every agent of the bench flock, made here rather than
// by the first frame move, which would also want a device for its buffers.
class InstanceArrays
{
public:
    explicit InstanceArrays(size_t nAgents)
    {
        FitAgentInstances(static_cast<int>(nAgents));
        g_bRebuildInstanceData = false;
    }
    ~InstanceArrays() { FreeAgentInstances(); }
};

void FrameMove(benchmark::State& state)
{
    DebugDraw debugDraw;
    g_pDebugDraw = &debugDraw;
    crt_srand(1);
    if (StartFlock(static_cast<int32_t>(state.range(0)), kBenchGroupSize, static_cast<int>(state.range(1)),
                   std::nullopt) != FlockBuildResult::Built)
    {
        state.SkipWithError("the flock could not be built");
        return;
    }
    InstanceArrays arrays(g_pFlock->AgentCount());
    for (auto _ : state)
    {
        OnFrameMove(nullptr, 0.0, 1.0f / 60.0f, nullptr);
        benchmark::ClobberMemory();
    }
    ReportSteps(state, g_pFlock->AgentCount(), g_pWorkerPool->WorkerCount());
    StopFlock();
    g_pDebugDraw = nullptr;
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
