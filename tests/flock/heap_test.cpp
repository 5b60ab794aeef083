// The flock against the heap: a build while the heap fails from the k-th
// allocation on, for every k up to the first build that succeeds, must report
// OutOfMemory and leave no tree, no agent list and no element out of its pool;
// a step and a measure must not touch the heap at all.
#include "flock/EntityPools.h"
#include "flock/FlockMetrics.h"
#include "flock/FlockStateBuild.h"
#include "flock/FlockStepper.h"
#include "flock_fixture.h"

#include <cstdlib>
#include <new>

namespace {
long s_nAllocationsBeforeFailure = -1;  // negative: the heap never fails
long s_nAllocations = 0;

bool HeapShouldFail()
{
    ++s_nAllocations;
    if (s_nAllocationsBeforeFailure < 0)
        return false;
    if (s_nAllocationsBeforeFailure == 0)
        return true;
    --s_nAllocationsBeforeFailure;
    return false;
}
}  // namespace

// These replace the global allocation functions of the whole test program; the
// compiler cannot see that malloc and free are their own pair here.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t nBytes)
{
    void* p = HeapShouldFail() ? nullptr : std::malloc(nBytes ? nBytes : 1);
    if (!p)
        throw std::bad_alloc();
    return p;
}

void* operator new(std::size_t nBytes, const std::nothrow_t&) noexcept
{
    return HeapShouldFail() ? nullptr : std::malloc(nBytes ? nBytes : 1);
}

void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

#pragma GCC diagnostic pop

namespace {

// Free elements of a pool, found by taking all of them and giving them back.
template <typename T>
size_t CountFree(ObjectPool<T>& pool)
{
    std::vector<void*> taken;
    while (void* p = pool.Allocate(1))
        taken.push_back(p);
    for (auto it = taken.rbegin(); it != taken.rend(); ++it)
        pool.Release(*it, 1);
    return taken.size();
}

using Heap = FlockTest;

TEST_F(Heap, EveryFailurePointOfABuildLeavesNothingBehind)
{
    // More agents and groups than the first blocks hold, so the pools must grow.
    const int32_t nAgents = 10005;
    FlockBuildResult result = FlockBuildResult::OutOfMemory;
    long nFailures = 0;
    for (long k = 0; result != FlockBuildResult::Built; ++k)
    {
        ASSERT_LT(k, 100000) << "the build never succeeded";
        s_nAllocationsBeforeFailure = k;
        result = BuildFlock(nAgents, 10);
        s_nAllocationsBeforeFailure = -1;
        if (result == FlockBuildResult::Built)
            break;

        ++nFailures;
        ASSERT_EQ(result, FlockBuildResult::OutOfMemory) << k;
        ASSERT_EQ(g_pFlockRoot, nullptr) << k;
        ASSERT_TRUE(g_Agents.empty()) << k;
        // Whole blocks free: not one element is missing.
        ASSERT_EQ(CountFree(g_AgentPool) % 10000, 0u) << k;
        ASSERT_EQ(CountFree(g_GroupPool) % 1000, 0u) << k;
    }
    EXPECT_GT(nFailures, 0);
    EXPECT_EQ(g_Agents.size(), size_t(nAgents));
}

TEST_F(Heap, AStepAllocatesNothing)
{
    ASSERT_EQ(BuildFlock(2000, 10), FlockBuildResult::Built);
    FlockEntityList noSiblings;
    g_bSeekToGoal = true;
    long nBefore = s_nAllocations;
    for (int i = 0; i < 10; ++i)
        g_pFlockRoot->Update(1.0f / 60.0f, nullptr, &noSiblings);
    EXPECT_EQ(s_nAllocations, nBefore) << "the walk";

    WorkerPool workers(3);
    std::unique_ptr<FlockState> pState;
    ASSERT_EQ(BuildFlockState(2000, 10, workers, &pState), FlockBuildResult::Built);
    for (StepPath path : AvailableStepPaths())
    {
        FlockStepper stepper(*pState, workers, path);
        nBefore = s_nAllocations;
        for (int i = 0; i < 10; ++i)
            stepper.Step(CurrentStepParams(1.0f / 60.0f));
        EXPECT_EQ(s_nAllocations, nBefore) << "the stepper, " << StepPathName(path);
    }
}

TEST_F(Heap, AMeasureAllocatesNothing)
{
    WorkerPool workers(3);
    std::unique_ptr<FlockState> pState;
    ASSERT_EQ(BuildFlockState(2000, 10, workers, &pState), FlockBuildResult::Built);
    FlockMeasurer measurer(*pState, workers);
    FlockMetrics metrics;
    metrics.levels.resize(measurer.LevelCount());
    FlockStepper stepper(*pState, workers);
    const long nBefore = s_nAllocations;
    for (int i = 0; i < 10; ++i)
    {
        stepper.Step(CurrentStepParams(1.0f / 60.0f));
        measurer.Measure(*pState, 50.0f, i % 2 == 0, Vector3(1, 2, 3), &metrics);
    }
    EXPECT_EQ(s_nAllocations, nBefore);
}

TEST_F(Heap, EveryFailurePointOfAnArrayBuildReportsOutOfMemory)
{
    WorkerPool workers(2);
    std::unique_ptr<FlockState> pState;
    int nFailures = 0;
    for (long k = 0;; ++k)
    {
        s_nAllocationsBeforeFailure = k;
        const FlockBuildResult result = BuildFlockState(3000, 10, workers, &pState);
        s_nAllocationsBeforeFailure = -1;
        if (result == FlockBuildResult::Built)
            break;
        ASSERT_EQ(result, FlockBuildResult::OutOfMemory) << k;
        ASSERT_EQ(pState, nullptr) << k;
        ++nFailures;
    }
    EXPECT_GT(nFailures, 0);
    ASSERT_NE(pState, nullptr);
    EXPECT_EQ(pState->AgentCount(), 3000u);
}

}  // namespace
