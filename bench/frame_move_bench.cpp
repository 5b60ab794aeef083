// The per-instance fill of the frame move (every agent's world matrix and
// colour into the arrays the renderer uploads), measured through the program's
// own OnFrameMove with the flock detached so that only the fill (and the
// camera's constant-time move) runs; beside it a memcpy of the same bytes.
#include "app/FrameUpdate.h"
#include "flock/FlockAgent.h"
#include "flock/FlockBuild.h"
#include "foundation/DebugDraw.h"
#include "platform/win32/crt_random.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

constexpr int kGroupSize = 10;
constexpr size_t kBytesPerAgent = sizeof(D3DXMATRIX) + sizeof(D3DXCOLOR);

void ReportPerAgent(benchmark::State& state, size_t nAgents)
{
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * nAgents * kBytesPerAgent));
    state.counters["per_agent"] = benchmark::Counter(static_cast<double>(state.iterations() * nAgents),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// A flock as the program builds it, stepped a few times so that every heading
// has unit length, with per-instance arrays for every agent.
class BuiltFlock
{
public:
    explicit BuiltFlock(int nAgents)
    {
        crt_srand(1);
        m_bBuilt = BuildFlock(nAgents, kGroupSize) == FlockBuildResult::Built;
        if (!m_bBuilt)
            return;
        FlockEntityList noSiblings;
        for (int nStep = 0; nStep < 3; ++nStep)
            g_pFlockRoot->Update(1.0f / 60.0f, nullptr, &noSiblings);
        g_InstanceMatrices = new D3DXMATRIX[g_Agents.size()];
        g_InstanceColors = new D3DXCOLOR[g_Agents.size()];
        g_nInstanceCapacity = static_cast<int>(g_Agents.size());
        g_bRebuildInstanceData = false;
    }
    ~BuiltFlock()
    {
        FreeInstanceArrays();
        DestroyFlock();
    }
    bool IsBuilt() const { return m_bBuilt; }

private:
    DebugDraw m_DebugDraw;
    bool m_bBuilt = false;
};

void FrameMove(benchmark::State& state)
{
    BuiltFlock flock(static_cast<int>(state.range(0)));
    if (!flock.IsBuilt())
    {
        state.SkipWithError("the flock could not be built");
        return;
    }
    // Without a root the frame move skips the simulation step and does the fill.
    FlockGroup* pRoot = g_pFlockRoot;
    g_pFlockRoot = nullptr;
    for (auto _ : state)
    {
        OnFrameMove(nullptr, 0.0, 1.0f / 60.0f, nullptr);
        benchmark::ClobberMemory();
    }
    g_pFlockRoot = pRoot;
    ReportPerAgent(state, g_Agents.size());
}

// The floor for the fill: the same number of bytes moved by memcpy.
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
    ReportPerAgent(state, nAgents);
}

}  // namespace

BENCHMARK(FrameMove)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond)->MinTime(0.2);
BENCHMARK(Memcpy)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond)->MinTime(0.2);
