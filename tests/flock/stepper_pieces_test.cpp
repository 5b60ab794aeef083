// How the stepper shares a step among its workers: with several workers a large
// flock is stepped in several pieces, at least one for each worker's share, and
// the pieces run on more than one thread.
#include "flock/FlockStateBuild.h"
#include "flock/FlockStepper.h"
#include "flock_fixture.h"

#include <mutex>
#include <set>
#include <thread>
#include <utility>
#include <vector>

namespace {

struct PieceRecord
{
    std::mutex lock;
    std::vector<std::pair<size_t, size_t>> ranges;
    std::set<std::thread::id> threads;
};

void RecordPiece(void* pContext, size_t nBegin, size_t nEnd)
{
    PieceRecord& record = *static_cast<PieceRecord*>(pContext);
    std::lock_guard<std::mutex> hold(record.lock);
    record.ranges.emplace_back(nBegin, nEnd);
    record.threads.insert(std::this_thread::get_id());
}

using SteppingPieces = FlockTest;

TEST_F(SteppingPieces, SeveralWorkersShareTheFlockInSeveralPieces)
{
    constexpr int kWorkers = 4;
    // Ten times what one piece holds on every path.
    constexpr int kAgents = 20000;
    // A worker that sleeps may wake only after the others have taken its
    // share, on a busy machine several steps in a row: steps until one does not.
    constexpr int kMostSteps = 200;
    WorkerPool workers(kWorkers);
    std::unique_ptr<FlockState> pState;
    ASSERT_EQ(BuildFlockState(kAgents, 10, workers, &pState), FlockBuildResult::Built);
    for (StepPath path : AvailableStepPaths())
    {
        FlockStepper stepper(*pState, workers, path);
        std::set<std::thread::id> threads;
        for (int nStep = 0; nStep < kMostSteps && threads.size() < 2; ++nStep)
        {
            PieceRecord record;
            stepper.Step(CurrentStepParams(1.0f / 60.0f), AgentRangeVisitor{RecordPiece, &record});
            ASSERT_GE(record.ranges.size(), size_t(kWorkers)) << StepPathName(path);
            for (const auto& [nBegin, nEnd] : record.ranges)
                ASSERT_LT(nEnd - nBegin, size_t(kAgents) / kWorkers) << StepPathName(path);
            threads.insert(record.threads.begin(), record.threads.end());
        }
        EXPECT_GT(threads.size(), 1u) << "every piece ran on one thread, " << StepPathName(path);
    }
}

}  // namespace
