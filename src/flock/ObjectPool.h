// A pool of fixed-size elements carved from large blocks, with a free list of
// runs of consecutive elements. Creating or destroying a pooled object makes no
// heap call; only Grow asks the heap, one whole block at a time.
//
// With debug checks on, fill bytes mark the state of every byte (0xAA never
// handed out, 0xBB handed out, 0xCC given back) and every release is validated.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

template <typename T>
class ObjectPool
{
public:
    static constexpr unsigned char kFreshFill = 0xAA;
    static constexpr unsigned char kAllocatedFill = 0xBB;
    static constexpr unsigned char kReleasedFill = 0xCC;

    ObjectPool(int nElementsPerBlock, bool bDeferFirstBlock, bool bDebugChecks)
        : m_nElementSize(sizeof(T)), m_nElementsPerBlock(nElementsPerBlock), m_bDeferFirstBlock(bDeferFirstBlock),
          m_bDebugChecks(bDebugChecks), m_pFreeList(nullptr)
    {
        // A first block that cannot be had now is asked for again by the first
        // allocation, whose failure its caller reports as running out of memory.
        if (!m_bDeferFirstBlock)
            Grow();
    }

    ~ObjectPool()
    {
        for (unsigned char* pBlock : m_BlocksByAddress)
            ::operator delete(pBlock);
    }

    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;

    // The first free run that holds nCount elements, split or unlinked; null
    // when no run is large enough. Never grows the pool.
    void* Allocate(uint32_t nCount)
    {
        FreeRun** ppLink = &m_pFreeList;
        while (*ppLink && (*ppLink)->nCount < nCount)
            ppLink = &(*ppLink)->pNext;
        FreeRun* pRun = *ppLink;
        if (!pRun)
            return nullptr;

        if (pRun->nCount == nCount)
        {
            *ppLink = pRun->pNext;
        }
        else
        {
            unsigned char* pRemainder = reinterpret_cast<unsigned char*>(pRun) + size_t(nCount) * m_nElementSize;
            *ppLink = new (pRemainder) FreeRun{pRun->pNext, pRun->nCount - nCount};
        }

        if (m_bDebugChecks)
            std::memset(static_cast<void*>(pRun), kAllocatedFill, size_t(nCount) * m_nElementSize);
        return pRun;
    }

    // Gives nCount consecutive elements back; false, with nothing changed, when
    // the debug validation refuses them.
    bool Release(void* pElements, uint32_t nCount)
    {
        if (m_bDebugChecks)
        {
            if (!ValidateRelease(pElements, nCount))
                return false;
            std::memset(pElements, kReleasedFill, size_t(nCount) * m_nElementSize);
        }
        m_pFreeList = new (pElements) FreeRun{m_pFreeList, nCount};
        return true;
    }

    // One more block, all of it free; false, with nothing changed, when the heap
    // refuses the memory.
    bool Grow()
    {
        unsigned char* pBlock = static_cast<unsigned char*>(::operator new(BlockSize(), std::nothrow));
        if (!pBlock)
            return false;
        try
        {
            m_BlocksByAddress.insert(FirstBlockAfter(pBlock), pBlock);
        }
        catch (const std::bad_alloc&)
        {
            ::operator delete(pBlock);
            return false;
        }
        if (m_bDebugChecks)
            std::memset(pBlock, kFreshFill, BlockSize());
        m_pFreeList = new (pBlock) FreeRun{m_pFreeList, static_cast<uint32_t>(m_nElementsPerBlock)};
        return true;
    }

    // Accepts a range only if it lies whole inside one block, starts on an
    // element boundary and does not start inside a run released before (whose
    // count field would still hold the release fill). Blocks never overlap, so
    // the only block that can hold the range is the last one starting at or
    // before it, found by a binary search: tearing down millions of agents
    // costs a logarithm of the block count per release, in any order.
    bool ValidateRelease(const void* pElements, uint32_t nCount) const
    {
        const auto itAfter = FirstBlockAfter(pElements);
        if (itAfter == m_BlocksByAddress.begin())
            return false;
        return CheckRelease(*(itAfter - 1), pElements, nCount);
    }

private:
    struct FreeRun
    {
        FreeRun* pNext;
        uint32_t nCount;
    };

    using BlockList = std::vector<unsigned char*>;

    bool CheckRelease(const unsigned char* pBlock, const void* pElements, uint32_t nCount) const
    {
        const uintptr_t nStart = reinterpret_cast<uintptr_t>(pElements);
        const size_t nBytes = size_t(nCount) * m_nElementSize;
        const uintptr_t nBlockStart = reinterpret_cast<uintptr_t>(pBlock);
        const uintptr_t nBlockEnd = nBlockStart + BlockSize();
        if (nStart >= nBlockEnd || nBytes > nBlockEnd - nStart)
            return false;
        if ((nBlockEnd - nStart) % m_nElementSize != 0)
            return false;
        const unsigned char* pAfterLink = static_cast<const unsigned char*>(pElements) + sizeof(FreeRun*);
        for (size_t i = 0; i < kReleaseMarkBytes; ++i)
        {
            if (pAfterLink[i] != kReleasedFill)
                return true;
        }
        return false;
    }

    // The first block that starts after p, in address order.
    BlockList::const_iterator FirstBlockAfter(const void* p) const
    {
        const uintptr_t nAddress = reinterpret_cast<uintptr_t>(p);
        return std::upper_bound(
            m_BlocksByAddress.begin(), m_BlocksByAddress.end(), nAddress,
            [](uintptr_t n, const unsigned char* pBlock) { return n < reinterpret_cast<uintptr_t>(pBlock); });
    }

    static constexpr size_t kReleaseMarkBytes = 8;
    static_assert(sizeof(T) >= sizeof(FreeRun*) + kReleaseMarkBytes,
                  "an element must hold a free-run header and the eight bytes the release check reads");
    static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__,
                  "elements start at the beginning of a block from operator new and share its alignment");

    size_t BlockSize() const { return size_t(m_nElementsPerBlock) * m_nElementSize; }

    uint32_t m_nElementSize;
    int32_t m_nElementsPerBlock;
    bool m_bDeferFirstBlock;
    bool m_bDebugChecks;
    BlockList m_BlocksByAddress;  // every block's memory, sorted by address
    FreeRun* m_pFreeList;
};

// One element for a new pooled object: grows the pool once when it is empty.
// Null when even a new block cannot be had.
template <typename T>
void* AllocateOneElement(ObjectPool<T>& pool)
{
    void* pElement = pool.Allocate(1);
    if (!pElement && pool.Grow())
        pElement = pool.Allocate(1);
    return pElement;
}
