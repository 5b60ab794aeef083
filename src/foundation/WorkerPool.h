// The worker threads that the simulation and the per-instance fill share: a
// fixed number of threads, started once and kept for the program's life, that
// split a range of independent pieces of work among themselves.
#pragma once

#include <oneapi/tbb/global_control.h>
#include <oneapi/tbb/parallel_for.h>
#include <oneapi/tbb/task_arena.h>

#include <cstddef>
#include <memory>

class WorkerPool
{
public:
    // nWorkers threads, the calling one included; 0 means one per hardware thread.
    explicit WorkerPool(int nWorkers);

    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    int WorkerCount() const { return m_nWorkers; }

    // The memory of how one repeated piece of work was shared out: given to the
    // same ForEachRange every time, each range goes back to the worker that had
    // it before, whose caches still hold what it touched.
    class Affinity
    {
        friend class WorkerPool;
        tbb::affinity_partitioner m_Partitioner;
    };

    // Calls fnRange(nBegin, nEnd) on disjoint ranges that together cover [0, nCount),
    // each at least nGrain long where nCount allows, and returns when all are done.
    // The calls run at the same time on different workers, in no set order: each
    // must touch only what no other range touches.
    template <typename RangeFunction>
    void ForEachRange(size_t nCount, size_t nGrain, Affinity& affinity, const RangeFunction& fnRange)
    {
        if (m_nWorkers == 1 || nCount <= nGrain)
        {
            fnRange(size_t(0), nCount);
            return;
        }
        m_Arena.execute([&] {
            tbb::parallel_for(
                tbb::blocked_range<size_t>(0, nCount, nGrain),
                [&](const tbb::blocked_range<size_t>& range) { fnRange(range.begin(), range.end()); },
                affinity.m_Partitioner);
        });
    }

    static int HardwareThreads();

private:
    int m_nWorkers;
    // Lets the arena have more workers than the hardware has threads, when asked.
    std::unique_ptr<tbb::global_control> m_pAllowedParallelism;
    tbb::task_arena m_Arena;
};
