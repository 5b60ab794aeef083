// The worker threads that the simulation and the per-instance fill share: a
// fixed number of threads, started once and kept for the program's life, that
// split a range of independent pieces of work among themselves.
//
// Each worker owns a fixed share of every range (the same share every time, so
// the data it touched last time is still in its caches) and, once done with
// it, takes what is left of the others'. Between ranges a worker spins for a
// moment before it sleeps, so that ranges that come one after another (the
// parts of one frame) start at once on every worker.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

class WorkerPool
{
public:
    // nWorkers threads, the calling one included; 0 means one per hardware thread.
    // When the system refuses a thread, the pool works with the ones it has.
    explicit WorkerPool(int nWorkers);
    ~WorkerPool();

    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    int WorkerCount() const { return m_nWorkers; }

    // Calls fnRange(nBegin, nEnd) on disjoint ranges that together cover [0, nCount),
    // each nGrain long but the last, and returns when all are done. The calls run
    // at the same time on different workers, in no set order: each must touch only
    // what no other range touches. Called from inside a range, it runs the whole
    // range there.
    template <typename RangeFunction>
    void ForEachRange(size_t nCount, size_t nGrain, const RangeFunction& fnRange)
    {
        const auto call = [&fnRange](size_t nBegin, size_t nEnd) { fnRange(nBegin, nEnd); };
        Run(
            nCount, nGrain,
            [](const void* pCall, size_t nBegin, size_t nEnd) { (*static_cast<decltype(call)*>(pCall))(nBegin, nEnd); },
            &call);
    }

    static int HardwareThreads();

private:
    typedef void (*RangeThunk)(const void* pFunction, size_t nBegin, size_t nEnd);

    // One worker's share of the current range, in whole grains; the others take
    // from its cursor too once their own share is done.
    struct alignas(64) Share
    {
        std::atomic<size_t> nNextGrain{0};
        size_t nEndGrain = 0;
    };

    void Run(size_t nCount, size_t nGrain, RangeThunk fnThunk, const void* pFunction);
    void WorkerMain(int nWorker);
    // Works through its own share, then the others'; returns when none is left.
    void TakeGrains(int nWorker);

    int m_nWorkers;
    std::vector<std::thread> m_Threads;
    std::unique_ptr<Share[]> m_pShares;

    // The current range; written before m_nGeneration moves on, read after.
    RangeThunk m_fnThunk = nullptr;
    const void* m_pFunction = nullptr;
    size_t m_nCount = 0;
    size_t m_nGrain = 1;

    alignas(64) std::atomic<uint32_t> m_nGeneration{0};  // one more for each range, and for the stop
    alignas(64) std::atomic<int> m_nBusyWorkers{0};      // threads still inside the current range
    std::atomic<bool> m_bStopping{false};
};
