#include "foundation/WorkerPool.h"

#include <atomic>
#include <chrono>
#include <thread>

WorkerPool::WorkerPool(int nWorkers) : m_nWorkers(nWorkers > 0 ? nWorkers : HardwareThreads())
{
    if (m_nWorkers > HardwareThreads())
        m_pAllowedParallelism = std::make_unique<tbb::global_control>(tbb::global_control::max_allowed_parallelism,
                                                                      static_cast<size_t>(m_nWorkers));
    m_Arena.initialize(m_nWorkers);

    // Starts the threads now rather than in the middle of the first frame: one
    // piece of work per worker, each waiting a moment for the others to take
    // theirs. The wait is bounded, since nothing promises that every worker joins.
    if (m_nWorkers > 1)
    {
        std::atomic<int> nArrived{0};
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(100);
        m_Arena.execute([&] {
            tbb::parallel_for(0, m_nWorkers, 1, [&](int) {
                nArrived.fetch_add(1);
                while (nArrived.load() < m_nWorkers && std::chrono::steady_clock::now() < deadline)
                    std::this_thread::yield();
            });
        });
    }
}

int WorkerPool::HardwareThreads()
{
    return tbb::info::default_concurrency();
}
