// How the stepper shares a step among its workers: with several workers a large
// flock is stepped in several pieces, at least one for each worker's share, and
// the pieces run on more than one thread.
#include "flock/FlockStateBuild.h"
#include "flock/FlockStepper.h"
#include "flock_fixture.h"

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

}  // namespace
