#include "flock/FlockAgent.h"
#include "flock/ObjectPool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

namespace {

struct Element
{
    unsigned char bytes[32];
};

constexpr size_t kHeaderBytes = sizeof(void*) + sizeof(uint32_t);

unsigned char* At(void* p, size_t nElement)
{
    return static_cast<unsigned char*>(p) + nElement * sizeof(Element);
}

bool AllBytesAre(const unsigned char* p, size_t nBytes, unsigned char value)
{
    for (size_t i = 0; i < nBytes; ++i)
    {
        if (p[i] != value)
            return false;
    }
    return true;
}

TEST(ObjectPool, HandsOutConsecutiveElementsAndReusesTheLastReleasedFirst)
{
    ObjectPool<Element> pool(8, false, true);
    void* p0 = pool.Allocate(1);
    void* p1 = pool.Allocate(1);
    void* p2 = pool.Allocate(1);
    EXPECT_EQ(p1, At(p0, 1));
    EXPECT_EQ(p2, At(p0, 2));

    EXPECT_TRUE(pool.Release(p1, 1));
    EXPECT_TRUE(pool.Release(p0, 1));
    EXPECT_EQ(pool.Allocate(1), p0);
    EXPECT_EQ(pool.Allocate(1), p1);
    EXPECT_EQ(pool.Allocate(1), At(p0, 3));
}

TEST(ObjectPool, AllocateNeverGrowsAndFirstFitSkipsSmallRuns)
{
    ObjectPool<Element> pool(4, false, true);
    void* p0 = pool.Allocate(4);
    ASSERT_NE(p0, nullptr);
    EXPECT_EQ(pool.Allocate(1), nullptr);

    ASSERT_TRUE(pool.Release(At(p0, 2), 2));  // a run of two
    ASSERT_TRUE(pool.Release(p0, 1));         // a run of one, now first
    EXPECT_EQ(pool.Allocate(3), nullptr);     // no run holds three: both stay

    EXPECT_EQ(pool.Allocate(2), At(p0, 2));  // skips the run of one
    EXPECT_EQ(pool.Allocate(1), p0);         // which stayed at the front
    EXPECT_EQ(pool.Allocate(1), nullptr);
}

TEST(ObjectPool, DeferredFirstBlockComesWithTheFirstGrow)
{
    ObjectPool<Element> pool(4, true, true);
    EXPECT_EQ(pool.Allocate(1), nullptr);
    ASSERT_TRUE(pool.Grow());
    EXPECT_NE(pool.Allocate(4), nullptr);
}

TEST(ObjectPool, RefusesReleasesItCannotHaveHandedOut)
{
    ObjectPool<Element> pool(4, false, true);
    void* p0 = pool.Allocate(4);
    Element outside;

    struct Case
    {
        const char* szName;
        void* pElements;
        uint32_t nCount;
    };
    const Case cases[] = {
        {"outside every block", &outside, 1},
        {"middle of an element", At(p0, 1) + 3, 1},
        {"across the end of the block", At(p0, 3), 2},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(pool.Release(c.pElements, c.nCount)) << c.szName;
    // Nothing was freed by the refusals.
    EXPECT_EQ(pool.Allocate(1), nullptr);

    ASSERT_TRUE(pool.Release(p0, 2));
    EXPECT_FALSE(pool.Release(At(p0, 1), 1)) << "inside a run released before";
    EXPECT_EQ(pool.Allocate(2), p0);
}

TEST(ObjectPool, WithoutDebugChecksReleasesAreNotValidated)
{
    // Memory the pool never handed out is taken back all the same.
    ObjectPool<Element> pool(4, false, false);
    alignas(Element) unsigned char other[sizeof(Element)];
    EXPECT_TRUE(pool.Release(other, 1));
    EXPECT_EQ(pool.Allocate(1), other);
}

TEST(ObjectPool, FillBytesMarkFreshHandedOutAndReleasedMemory)
{
    ObjectPool<Element> pool(4, false, true);
    unsigned char* p0 = static_cast<unsigned char*>(pool.Allocate(1));
    EXPECT_TRUE(AllBytesAre(p0, sizeof(Element), 0xBB));
    // The rest of the block is fresh, except the header of the remaining run.
    EXPECT_TRUE(AllBytesAre(At(p0, 1) + kHeaderBytes, 3 * sizeof(Element) - kHeaderBytes, 0xAA));

    unsigned char* p1 = static_cast<unsigned char*>(pool.Allocate(2));
    ASSERT_TRUE(pool.Release(p1, 2));
    EXPECT_TRUE(AllBytesAre(p1 + kHeaderBytes, 2 * sizeof(Element) - kHeaderBytes, 0xCC));
}

constexpr size_t kElementsPerBlock = 4;
constexpr size_t kBlocks = 64;
constexpr size_t kElements = kElementsPerBlock * kBlocks;

// An order in which to release the elements of kBlocks blocks, numbered in the
// order they were handed out.
struct ReleaseOrder
{
    const char* szName;
    std::vector<size_t> (*make)();
};

void PrintTo(const ReleaseOrder& order, std::ostream* pStream)
{
    *pStream << order.szName;
}

std::vector<size_t> CreationOrder()
{
    std::vector<size_t> order(kElements);
    for (size_t i = 0; i < kElements; ++i)
        order[i] = i;
    return order;
}

std::vector<size_t> ReverseOrder()
{
    std::vector<size_t> order = CreationOrder();
    std::reverse(order.begin(), order.end());
    return order;
}

// One element of each block in turn, as a depth-first teardown of a tree moves
// between the blocks of its levels.
std::vector<size_t> AcrossBlocksOrder()
{
    std::vector<size_t> order;
    for (size_t nSlot = 0; nSlot < kElementsPerBlock; ++nSlot)
    {
        for (size_t nBlock = 0; nBlock < kBlocks; ++nBlock)
            order.push_back(nBlock * kElementsPerBlock + nSlot);
    }
    return order;
}

std::vector<size_t> ShuffledOrder()
{
    std::vector<size_t> order = CreationOrder();
    std::shuffle(order.begin(), order.end(), std::mt19937(12345));
    return order;
}

// A pool of many small blocks with every element handed out one at a time.
// Holes of a block's size are left in the heap first, so that some blocks come
// from below the addresses of blocks made before them.
class ManyBlockPool : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::vector<void*> holes;
        for (size_t i = 0; i < kBlocks / 2; ++i)
            holes.push_back(::operator new(kElementsPerBlock * sizeof(Element)));
        for (void* pHole : holes)
            ::operator delete(pHole);

        for (size_t i = 0; i < kElements; ++i)
        {
            void* p = AllocateOneElement(m_Pool);
            ASSERT_NE(p, nullptr) << i;
            m_Elements.push_back(p);
        }
        ASSERT_EQ(m_Pool.Allocate(1), nullptr);
    }

    // Every element can be handed out again, and no more.
    void ExpectAllFreeAgain()
    {
        for (size_t i = 0; i < kElements; ++i)
            ASSERT_NE(m_Pool.Allocate(1), nullptr) << i;
        EXPECT_EQ(m_Pool.Allocate(1), nullptr);
    }

    ObjectPool<Element> m_Pool{int(kElementsPerBlock), true, true};
    std::vector<void*> m_Elements;
};

class ManyBlockPoolReleases : public ManyBlockPool, public ::testing::WithParamInterface<ReleaseOrder>
{
};

TEST_P(ManyBlockPoolReleases, AcceptsEveryElementInTheOrder)
{
    for (size_t i : GetParam().make())
        ASSERT_TRUE(m_Pool.Release(m_Elements[i], 1)) << "element " << i;
    ExpectAllFreeAgain();
}

INSTANTIATE_TEST_SUITE_P(, ManyBlockPoolReleases,
                         ::testing::Values(ReleaseOrder{"Creation", CreationOrder},
                                           ReleaseOrder{"Reverse", ReverseOrder},
                                           ReleaseOrder{"AcrossBlocks", AcrossBlocksOrder},
                                           ReleaseOrder{"Shuffled", ShuffledOrder}),
                         [](const ::testing::TestParamInfo<ReleaseOrder>& info) { return info.param.szName; });

TEST_F(ManyBlockPool, RefusesBadReleasesAmongManyBlocks)
{
    const auto [itLowest, itHighest] = std::minmax_element(m_Elements.begin(), m_Elements.end(), [](void* a, void* b) {
        return reinterpret_cast<uintptr_t>(a) < reinterpret_cast<uintptr_t>(b);
    });
    const size_t nBlockStart = kElements / 2;
    unsigned char* pMiddle = static_cast<unsigned char*>(m_Elements[nBlockStart]);
    unsigned char* pLastOfTheBlock = static_cast<unsigned char*>(m_Elements[nBlockStart + kElementsPerBlock - 1]);
    ASSERT_TRUE(m_Pool.Release(m_Elements[nBlockStart + 1], 2));

    struct Case
    {
        const char* szName;
        void* pElements;
        uint32_t nCount;
    };
    const Case cases[] = {
        {"below the lowest block", static_cast<unsigned char*>(*itLowest) - sizeof(Element), 1},
        {"past the end of the highest block", static_cast<unsigned char*>(*itHighest) + sizeof(Element), 1},
        {"middle of an element", pMiddle + 3, 1},
        {"across the end of a block", pLastOfTheBlock, 2},
        {"inside a run released before", m_Elements[nBlockStart + 2], 1},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(m_Pool.Release(c.pElements, c.nCount)) << c.szName;
    // Nothing was freed by the refusals: only the run of two can be had.
    EXPECT_EQ(m_Pool.Allocate(2), m_Elements[nBlockStart + 1]);
    EXPECT_EQ(m_Pool.Allocate(1), nullptr);
}

TEST(ObjectPool, AgentPoolGrowsByAWholeBlockAtElement10001)
{
    ObjectPool<FlockAgent> pool(10000, false, true);
    unsigned char* pFirst = static_cast<unsigned char*>(AllocateOneElement(pool));
    unsigned char* pPrevious = pFirst;
    for (int i = 1; i < 10000; ++i)
    {
        unsigned char* p = static_cast<unsigned char*>(pool.Allocate(1));
        ASSERT_EQ(p, pPrevious + sizeof(FlockAgent)) << i;
        pPrevious = p;
    }
    EXPECT_EQ(pool.Allocate(1), nullptr);

    void* p10001 = AllocateOneElement(pool);
    ASSERT_NE(p10001, nullptr);
    EXPECT_TRUE(p10001 < pFirst || p10001 > pPrevious);
    EXPECT_EQ(pool.Allocate(1), static_cast<unsigned char*>(p10001) + sizeof(FlockAgent));
}

}  // namespace
