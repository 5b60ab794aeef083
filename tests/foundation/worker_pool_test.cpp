// The worker pool: every index of a range goes to exactly one call, in pieces
// of the grain asked for, however many workers share it and however often the
// pool is used; a range asked for from inside a range runs where it is.
#include "foundation/WorkerPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace {

TEST(WorkerPool, EveryIndexOnceInPiecesOfTheGrain)
{
    for (int nWorkers : {1, 2, 3, 7})
    {
        WorkerPool workers(nWorkers);
        for (const std::pair<size_t, size_t>& range :
             {std::pair<size_t, size_t>{0, 1}, {1, 1}, {5, 8}, {100, 1}, {1001, 16}, {4096, 4096}, {50000, 7}})
        {
            const size_t nCount = range.first;
            const size_t nGrain = range.second;
            std::vector<std::atomic<int>> visits(nCount);
            std::atomic<size_t> nLongPieces{0};
            workers.ForEachRange(nCount, nGrain, [&](size_t nBegin, size_t nEnd) {
                ASSERT_LE(nBegin, nEnd);
                ASSERT_LE(nEnd, nCount);
                if (nEnd - nBegin > nGrain)
                    ++nLongPieces;
                for (size_t i = nBegin; i < nEnd; ++i)
                    ++visits[i];
            });
            for (size_t i = 0; i < nCount; ++i)
                ASSERT_EQ(visits[i].load(), 1)
                    << nWorkers << " workers, " << nCount << " in grains of " << nGrain << ": index " << i;
            // One worker, or a range of one grain, runs as one call.
            if (nWorkers > 1 && nCount > nGrain)
            {
                EXPECT_EQ(nLongPieces.load(), 0u) << nWorkers << " workers, " << nCount << " in grains of " << nGrain;
            }
        }
    }
}

// More workers than a small machine has cores: each range waits for every
// worker to be scheduled, and the calling thread may take every piece of a
// range before a sleeping worker wakes. Two hundred ranges in a row must come
// out whole; more follow only until a second thread has taken a piece.
TEST(WorkerPool, ManyRangesInARowUseSeveralThreads)
{
    constexpr int kLeastRanges = 200;
    constexpr int kMostRanges = 2000;
    WorkerPool workers(4);
    std::set<std::thread::id> threads;
    std::mutex threadsLock;
    for (int nRange = 0; nRange < kMostRanges && (nRange < kLeastRanges || threads.size() < 2); ++nRange)
    {
        std::atomic<int> nSum{0};
        workers.ForEachRange(64, 1, [&](size_t nBegin, size_t nEnd) {
            nSum += static_cast<int>(nEnd - nBegin);
            std::lock_guard<std::mutex> lock(threadsLock);
            threads.insert(std::this_thread::get_id());
        });
        ASSERT_EQ(nSum.load(), 64) << "range " << nRange;
    }
    EXPECT_GT(threads.size(), 1u);
}

TEST(WorkerPool, ARangeInsideARangeRunsWhereItIs)
{
    WorkerPool workers(3);
    std::atomic<int> nInner{0};
    workers.ForEachRange(30, 1, [&](size_t, size_t) {
        const std::thread::id outer = std::this_thread::get_id();
        workers.ForEachRange(10, 1, [&](size_t nBegin, size_t nEnd) {
            EXPECT_EQ(std::this_thread::get_id(), outer);
            nInner += static_cast<int>(nEnd - nBegin);
        });
    });
    EXPECT_EQ(nInner.load(), 300);
}

TEST(WorkerPool, ZeroMeansOneWorkerPerHardwareThread)
{
    EXPECT_EQ(WorkerPool(0).WorkerCount(), WorkerPool::HardwareThreads());
    EXPECT_EQ(WorkerPool(5).WorkerCount(), 5);
}

}  // namespace
