// A pool of fixed-size elements carved from large blocks, with a free list of
// runs of consecutive elements. Creating or destroying a pooled object makes no
// heap call; only Grow asks the heap, one whole block at a time.
//
// With debug checks on, fill bytes mark the state of every byte (0xAA never
// handed out, 0xBB handed out, 0xCC given back) and every release is validated.
#pragma once

#include "platform/win32/quit_request.h"

#include <cstdint>
#include <cstring>
#include <new>

template <typename T>
class ObjectPool
{
public:
    static constexpr unsigned char kFreshFill = 0xAA;
    static constexpr unsigned char kAllocatedFill = 0xBB;
    static constexpr unsigned char kReleasedFill = 0xCC;

    ObjectPool(int nElementsPerBlock, bool bDeferFirstBlock, bool bDebugChecks)
        : m_nElementSize(sizeof(T)), m_nElementsPerBlock(nElementsPerBlock), m_bDeferFirstBlock(bDeferFirstBlock),
          m_bDebugChecks(bDebugChecks), m_pBlocks(nullptr), m_pFreeList(nullptr)
    {
        if (!m_bDeferFirstBlock && !Grow())
            PostQuitMessage(-1);
    }

    ~ObjectPool()
    {
        while (m_pBlocks)
        {
            Block* pOlder = m_pBlocks->pPrevious;
            ::operator delete(m_pBlocks);
            m_pBlocks = pOlder;
        }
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
        void* pMemory = ::operator new(sizeof(Block) + ElementAreaSize(), std::nothrow);
        if (!pMemory)
            return false;
        Block* pBlock = new (pMemory) Block{m_pBlocks};
        m_pBlocks = pBlock;
        if (m_bDebugChecks)
            std::memset(ElementArea(pBlock), kFreshFill, ElementAreaSize());
        m_pFreeList = new (ElementArea(pBlock)) FreeRun{m_pFreeList, static_cast<uint32_t>(m_nElementsPerBlock)};
        return true;
    }

    // Accepts a range only if it lies whole inside one block, starts on an
    // element boundary and does not start inside a run released before (whose
    // count field would still hold the release fill). The block of the last
    // accepted release is tried first: a flock is torn down in about the order
    // it was made, so a search through every block per release would make
    // destroying millions of agents quadratic in the number of blocks.
    bool ValidateRelease(const void* pElements, uint32_t nCount) const
    {
        if (m_pLastReleaseBlock)
        {
            const ReleaseCheck check = CheckRelease(m_pLastReleaseBlock, pElements, nCount);
            if (check != ReleaseCheck::OutsideBlock)
                return check == ReleaseCheck::Valid;
        }
        for (const Block* pBlock = m_pBlocks; pBlock; pBlock = pBlock->pPrevious)
        {
            const ReleaseCheck check = CheckRelease(pBlock, pElements, nCount);
            if (check == ReleaseCheck::OutsideBlock)
                continue;
            if (check == ReleaseCheck::Valid)
                m_pLastReleaseBlock = pBlock;
            return check == ReleaseCheck::Valid;
        }
        return false;
    }

private:
    struct Block
    {
        Block* pPrevious;  // the block allocated before this one; its elements follow
    };

    struct FreeRun
    {
        FreeRun* pNext;
        uint32_t nCount;
    };

    enum class ReleaseCheck
    {
        OutsideBlock,
        Valid,
        Invalid,
    };

    ReleaseCheck CheckRelease(const Block* pBlock, const void* pElements, uint32_t nCount) const
    {
        const uintptr_t nStart = reinterpret_cast<uintptr_t>(pElements);
        const size_t nBytes = size_t(nCount) * m_nElementSize;
        const uintptr_t nAreaStart = reinterpret_cast<uintptr_t>(ElementArea(pBlock));
        const uintptr_t nAreaEnd = nAreaStart + ElementAreaSize();
        if (nStart < nAreaStart || nStart >= nAreaEnd || nBytes > nAreaEnd - nStart)
            return ReleaseCheck::OutsideBlock;

        if ((nAreaEnd - nStart) % m_nElementSize != 0)
            return ReleaseCheck::Invalid;
        const unsigned char* pAfterLink = static_cast<const unsigned char*>(pElements) + sizeof(FreeRun*);
        for (size_t i = 0; i < kReleaseMarkBytes; ++i)
        {
            if (pAfterLink[i] != kReleasedFill)
                return ReleaseCheck::Valid;
        }
        return ReleaseCheck::Invalid;
    }

    static constexpr size_t kReleaseMarkBytes = 8;
    static_assert(sizeof(T) >= sizeof(FreeRun*) + kReleaseMarkBytes,
                  "an element must hold a free-run header and the eight bytes the release check reads");
    static_assert(alignof(T) <= alignof(Block), "elements follow a pointer-sized link and share its alignment");

    size_t ElementAreaSize() const { return size_t(m_nElementsPerBlock) * m_nElementSize; }
    static unsigned char* ElementArea(Block* pBlock) { return reinterpret_cast<unsigned char*>(pBlock + 1); }
    static const unsigned char* ElementArea(const Block* pBlock)
    {
        return reinterpret_cast<const unsigned char*>(pBlock + 1);
    }

    uint32_t m_nElementSize;
    int32_t m_nElementsPerBlock;
    bool m_bDeferFirstBlock;
    bool m_bDebugChecks;
    Block* m_pBlocks;
    FreeRun* m_pFreeList;
    mutable const Block* m_pLastReleaseBlock = nullptr;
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
