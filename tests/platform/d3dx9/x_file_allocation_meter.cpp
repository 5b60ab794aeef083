/*
 * Replaces the unaligned forms of global operator new and delete so that the heap taken through
 * them is counted. Allocate puts the size in front of the block, adds it to a live total and
 * raises a shared peak; Release reads the size back and subtracts it. A meter notes the live total
 * when it starts and resets the peak to it, so starting a second meter disturbs one still in use.
 */
#include "x_file_allocation_meter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<size_t> s_nLiveBytes{0};
std::atomic<size_t> s_nPeakBytes{0};

// Every block carries its size in front of it, so delete can count it off.
constexpr size_t kHeaderBytes = alignof(std::max_align_t);

void* Allocate(size_t size)
{
    void* pBlock = std::malloc(size + kHeaderBytes);
    if (!pBlock)
        return nullptr;
    *static_cast<size_t*>(pBlock) = size;
    // fetch_add returns the total before the addition, hence the size added again. In the loop
    // below a failed exchange reloads peak, so the loop ends once another thread has stored a
    // higher one.
    const size_t live = s_nLiveBytes.fetch_add(size) + size;
    size_t peak = s_nPeakBytes.load();
    while (live > peak && !s_nPeakBytes.compare_exchange_weak(peak, live))
    {
    }
    return static_cast<char*>(pBlock) + kHeaderBytes;
}

void Release(void* p)
{
    if (!p)
        return;
    void* pBlock = static_cast<char*>(p) - kHeaderBytes;
    s_nLiveBytes.fetch_sub(*static_cast<size_t*>(pBlock));
    std::free(pBlock);
}

void* AllocateOrThrow(size_t size)
{
    void* p = Allocate(size);
    if (!p)
        throw std::bad_alloc();
    return p;
}

}  // namespace

AllocationMeter::AllocationMeter() : m_startBytes(s_nLiveBytes.load())
{
    s_nPeakBytes.store(m_startBytes);
}

AllocationMeter::~AllocationMeter() = default;

size_t AllocationMeter::PeakBytes() const
{
    return s_nPeakBytes.load() - m_startBytes;
}

void* operator new(size_t size)
{
    return AllocateOrThrow(size);
}
void* operator new[](size_t size)
{
    return AllocateOrThrow(size);
}
void* operator new(size_t size, const std::nothrow_t&) noexcept
{
    return Allocate(size);
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept
{
    return Allocate(size);
}
void operator delete(void* p) noexcept
{
    Release(p);
}
void operator delete[](void* p) noexcept
{
    Release(p);
}
void operator delete(void* p, size_t) noexcept
{
    Release(p);
}
void operator delete[](void* p, size_t) noexcept
{
    Release(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept
{
    Release(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept
{
    Release(p);
}
