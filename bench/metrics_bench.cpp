// The flock's measures against its step at 1,000,000 agents: each iteration
// times a step alone, then a step followed by a measure, so that a busy
// machine slows both alike; measure_share is the measure's time over the
// step's (the target: at most 0.05 on all workers).
#include "bench_flock.h"

#include "flock/FlockMetrics.h"
#include "flock/FlockStepper.h"
#include "flock/SteeringParams.h"
#include "foundation/WorkerPool.h"

#include <chrono>

namespace {

constexpr float kFrame = 1.0f / 60.0f;

void StepAgainstMeasure(benchmark::State& state)
{
    FlockState* pFlock = BenchFlock(state, static_cast<int>(state.range(0)));
    if (!pFlock)
        return;
    WorkerPool workers(static_cast<int>(state.range(1)));
    FlockStepper stepper(*pFlock, workers);
    FlockMeasurer measurer(*pFlock, workers);
    FlockMetrics metrics;
    metrics.levels.resize(measurer.LevelCount());
    using Clock = std::chrono::steady_clock;
    Clock::duration stepped{}, measured{};
    for (auto _ : state)
    {
        const Clock::time_point start = Clock::now();
        stepper.Step(CurrentStepParams(kFrame));
        const Clock::time_point between = Clock::now();
        const StepParams params = CurrentStepParams(kFrame);
        stepper.Step(params);
        const Clock::time_point afterStep = Clock::now();
        measurer.Measure(*pFlock, g_fViewDistance, params.bSeekToGoal, params.vGoal, &metrics);
        const Clock::time_point end = Clock::now();
        stepped += (between - start) + (afterStep - between);
        measured += end - afterStep;
        benchmark::DoNotOptimize(metrics.levels[0].fPolarisation);
    }
    const double dSteps = 2.0 * double(state.iterations());
    state.counters["step_ms"] = std::chrono::duration<double, std::milli>(stepped).count() / dSteps;
    state.counters["measure_ms"] =
        std::chrono::duration<double, std::milli>(measured).count() / double(state.iterations());
    state.counters["measure_share"] = double(measured.count()) * 2.0 / double(stepped.count());
    state.counters["workers"] = workers.WorkerCount();
}

}  // namespace

BENCHMARK(StepAgainstMeasure)
    ->ArgNames({"agents", "workers"})
    ->Args({1000000, 1})
    ->Args({1000000, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
