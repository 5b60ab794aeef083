// How the stepper shares a step among its workers: with several workers a large
// flock is stepped in several pieces, at least one for each worker's share, and
// the pieces run on more than one thread. A stop request is asked between the
// pieces: granted, it leaves the rest of the step undone; never granted, the
// step is the one taken without it.
#include "flock/FlockStateBuild.h"
#include "flock/FlockStepper.h"
#include "flock_bits.h"
#include "flock_fixture.h"
#include "platform/win32/crt_random.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>
#include <utility>
#include <vector>

namespace {

// The pieces one step visited and the threads they ran on. The first piece
// waits, for as long as a busy machine may need, until a second thread has
// taken a piece too: a worker that sleeps would otherwise wake only after the
// first thread had taken every piece, and a pool that runs them all on one
// thread shows as that wait running out.
struct PieceRecord
{
    std::mutex lock;
    std::condition_variable secondThread;
    std::vector<std::pair<size_t, size_t>> ranges;
    std::set<std::thread::id> threads;
};

constexpr auto kMostWaitForASecondThread = std::chrono::seconds(20);

void RecordPiece(void* pContext, size_t nBegin, size_t nEnd)
{
    PieceRecord& record = *static_cast<PieceRecord*>(pContext);
    std::unique_lock<std::mutex> hold(record.lock);
    record.ranges.emplace_back(nBegin, nEnd);
    record.threads.insert(std::this_thread::get_id());
    record.secondThread.notify_all();
    if (record.ranges.size() == 1)
        record.secondThread.wait_for(hold, kMostWaitForASecondThread, [&] { return record.threads.size() > 1; });
}

using SteppingPieces = FlockTest;

TEST_F(SteppingPieces, SeveralWorkersShareTheFlockInSeveralPieces)
{
    constexpr int kWorkers = 4;
    // Ten times what one piece holds on every path.
    constexpr int kAgents = 20000;
    WorkerPool workers(kWorkers);
    std::unique_ptr<FlockState> pState;
    ASSERT_EQ(BuildFlockState(kAgents, 10, workers, &pState), FlockBuildResult::Built);
    for (StepPath path : AvailableStepPaths())
    {
        FlockStepper stepper(*pState, workers, path);
        PieceRecord record;
        stepper.Step(CurrentStepParams(1.0f / 60.0f), AgentRangeVisitor{RecordPiece, &record});
        ASSERT_GE(record.ranges.size(), size_t(kWorkers)) << StepPathName(path);
        for (const auto& [nBegin, nEnd] : record.ranges)
            ASSERT_LT(nEnd - nBegin, size_t(kAgents) / kWorkers) << StepPathName(path);
        EXPECT_GT(record.threads.size(), 1u) << "every piece ran on one thread, " << StepPathName(path);
    }
}

// Grants the stop from its nGrantFrom-th question on (never when negative).
struct StopAfter
{
    int nGrantFrom = -1;
    std::atomic<int> nAsked{0};

    static bool IsRequested(void* pContext)
    {
        StopAfter& stop = *static_cast<StopAfter*>(pContext);
        const int nAsked = stop.nAsked.fetch_add(1) + 1;
        return stop.nGrantFrom >= 0 && nAsked >= stop.nGrantFrom;
    }
};

// Every agent's position, in creation order.
std::vector<Vector3> AgentPositions(const FlockState& state)
{
    std::vector<Vector3> positions;
    for (uint32_t nAgent = 0; nAgent < state.AgentCount(); ++nAgent)
        positions.push_back(state.Position(nAgent));
    return positions;
}

size_t MovedAgents(const FlockState& state, const std::vector<Vector3>& before)
{
    const std::vector<Vector3> after = AgentPositions(state);
    size_t nMoved = 0;
    for (size_t i = 0; i < after.size(); ++i)
        nMoved += after[i].x != before[i].x || after[i].y != before[i].y || after[i].z != before[i].z;
    return nMoved;
}

// A large flock, in many pieces on every path and worker count, so that a stop
// can fall between them.
constexpr int kStopAgents = 50000;

class StoppingAStep : public FlockTest, public testing::WithParamInterface<int>
{
};

TEST_P(StoppingAStep, AStopGrantedAfterTheFirstPieceLeavesTheRestUndone)
{
    WorkerPool workers(GetParam());
    std::unique_ptr<FlockState> pState;
    ASSERT_EQ(BuildFlockState(kStopAgents, 10, workers, &pState), FlockBuildResult::Built);
    for (StepPath path : AvailableStepPaths())
    {
        const uint32_t nGeneratorBefore = crt_rand_state();
        const std::vector<Vector3> before = AgentPositions(*pState);
        const Vector3 vRootBefore = pState->Position(pState->Root());
        StopAfter stop{.nGrantFrom = 2};
        const bool bWhole = FlockStepper(*pState, workers, path)
                                .Step(CurrentStepParams(1.0f / 60.0f), {}, StopRequest{StopAfter::IsRequested, &stop});
        EXPECT_FALSE(bWhole) << StepPathName(path);
        const size_t nMoved = MovedAgents(*pState, before);
        EXPECT_GT(nMoved, 0u) << "the first piece was not stepped, " << StepPathName(path);
        EXPECT_LT(nMoved, size_t(kStopAgents) / 2) << "the step went on past the stop, " << StepPathName(path);
        EXPECT_EQ(crt_rand_state(), nGeneratorBefore) << StepPathName(path);
        const Vector3 vRoot = pState->Position(pState->Root());
        EXPECT_TRUE(vRoot.x == vRootBefore.x && vRoot.y == vRootBefore.y && vRoot.z == vRootBefore.z)
            << "the root moved in a step given up, " << StepPathName(path);
    }
}

TEST_P(StoppingAStep, AStopNeverGrantedStepsAsWithoutOne)
{
    WorkerPool workers(GetParam());
    for (StepPath path : AvailableStepPaths())
    {
        std::unique_ptr<FlockState> pAsked;
        std::unique_ptr<FlockState> pPlain;
        crt_srand(7);
        ASSERT_EQ(BuildFlockState(kStopAgents, 10, workers, &pAsked), FlockBuildResult::Built);
        crt_srand(7);
        ASSERT_EQ(BuildFlockState(kStopAgents, 10, workers, &pPlain), FlockBuildResult::Built);
        const uint32_t nStart = crt_rand_state();

        StopAfter never;
        EXPECT_TRUE(FlockStepper(*pAsked, workers, path)
                        .Step(CurrentStepParams(1.0f / 60.0f), {}, StopRequest{StopAfter::IsRequested, &never}));
        const FlockBits asked = CaptureState(*pAsked);
        crt_srand(nStart);
        EXPECT_TRUE(FlockStepper(*pPlain, workers, path).Step(CurrentStepParams(1.0f / 60.0f)));
        const FlockBits plain = CaptureState(*pPlain);

        EXPECT_GT(never.nAsked.load(), 1) << "the stop was never asked between pieces, " << StepPathName(path);
        EXPECT_EQ(FirstDifference(plain, asked), "none") << StepPathName(path);
        EXPECT_EQ(asked.nGeneratorState, plain.nGeneratorState) << StepPathName(path);
    }
}

// One worker steps the flock as one range on the calling thread; four share it.
INSTANTIATE_TEST_SUITE_P(, StoppingAStep, testing::Values(1, 4), [](const testing::TestParamInfo<int>& info) {
    return std::to_string(info.param) + "Workers";
});

}  // namespace
