#include "foundation/WorkerPool.h"

#include <algorithm>
#include <chrono>
#include <system_error>

namespace {

// How long a worker keeps looking for the next range before it sleeps: longer
// than the gaps between the ranges of one frame, far shorter than a frame.
constexpr std::chrono::microseconds kSpinBeforeSleep(300);

// Set on the pool's own threads, and on the calling thread while it works on a
// range: a range asked for from inside one runs where it is.
thread_local bool t_bInsideRange = false;

void PauseBriefly()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#else
    std::this_thread::yield();
#endif
}

// Spins until the value moves on from nSeen or the spin time is over, then sleeps
// until it does; returns the value it moved on to.
uint32_t WaitForChange(const std::atomic<uint32_t>& value, uint32_t nSeen)
{
    const auto giveUp = std::chrono::steady_clock::now() + kSpinBeforeSleep;
    for (unsigned nSpins = 0;; ++nSpins)
    {
        const uint32_t nNow = value.load(std::memory_order_acquire);
        if (nNow != nSeen)
            return nNow;
        PauseBriefly();
        if ((nSpins & 63) == 63 && std::chrono::steady_clock::now() > giveUp)
            break;
    }
    value.wait(nSeen, std::memory_order_acquire);
    return value.load(std::memory_order_acquire);
}

}  // namespace

WorkerPool::WorkerPool(int nWorkers)
    : m_nWorkers(nWorkers > 0 ? nWorkers : HardwareThreads()), m_pShares(new Share[size_t(m_nWorkers)])
{
    m_Threads.reserve(size_t(m_nWorkers - 1));
    try
    {
        for (int nWorker = 1; nWorker < m_nWorkers; ++nWorker)
            m_Threads.emplace_back(&WorkerPool::WorkerMain, this, nWorker);
    }
    catch (const std::system_error&)
    {
        // Fewer workers only make the flock slower; every count steps it alike.
        m_nWorkers = static_cast<int>(m_Threads.size()) + 1;
    }
}

WorkerPool::~WorkerPool()
{
    m_bStopping.store(true, std::memory_order_relaxed);
    m_nGeneration.fetch_add(1, std::memory_order_release);
    m_nGeneration.notify_all();
    for (std::thread& thread : m_Threads)
        thread.join();
}

int WorkerPool::HardwareThreads()
{
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

void WorkerPool::Run(size_t nCount, size_t nGrain, RangeThunk fnThunk, const void* pFunction)
{
    nGrain = std::max<size_t>(nGrain, 1);
    if (m_nWorkers == 1 || nCount <= nGrain || t_bInsideRange)
    {
        fnThunk(pFunction, 0, nCount);
        return;
    }

    m_fnThunk = fnThunk;
    m_pFunction = pFunction;
    m_nCount = nCount;
    m_nGrain = nGrain;
    const size_t nGrains = (nCount + nGrain - 1) / nGrain;
    for (int nWorker = 0; nWorker < m_nWorkers; ++nWorker)
    {
        m_pShares[size_t(nWorker)].nNextGrain.store(nGrains * size_t(nWorker) / size_t(m_nWorkers),
                                                    std::memory_order_relaxed);
        m_pShares[size_t(nWorker)].nEndGrain = nGrains * size_t(nWorker + 1) / size_t(m_nWorkers);
    }
    m_nBusyWorkers.store(m_nWorkers - 1, std::memory_order_relaxed);
    m_nGeneration.fetch_add(1, std::memory_order_release);
    m_nGeneration.notify_all();

    t_bInsideRange = true;
    TakeGrains(0);
    t_bInsideRange = false;

    // The others finish what they took; what is left to take, this thread took.
    while (m_nBusyWorkers.load(std::memory_order_acquire) != 0)
        PauseBriefly();
}

void WorkerPool::WorkerMain(int nWorker)
{
    t_bInsideRange = true;
    uint32_t nSeen = 0;
    for (;;)
    {
        nSeen = WaitForChange(m_nGeneration, nSeen);
        if (m_bStopping.load(std::memory_order_relaxed))
            return;
        TakeGrains(nWorker);
        m_nBusyWorkers.fetch_sub(1, std::memory_order_acq_rel);
    }
}

void WorkerPool::TakeGrains(int nWorker)
{
    for (int nOffset = 0; nOffset < m_nWorkers; ++nOffset)
    {
        Share& share = m_pShares[size_t((nWorker + nOffset) % m_nWorkers)];
        for (;;)
        {
            const size_t nGrainIndex = share.nNextGrain.fetch_add(1, std::memory_order_relaxed);
            if (nGrainIndex >= share.nEndGrain)
                break;
            const size_t nBegin = nGrainIndex * m_nGrain;
            m_fnThunk(m_pFunction, nBegin, std::min(nBegin + m_nGrain, m_nCount));
        }
    }
}
