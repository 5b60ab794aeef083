#include "flock/FlockAgent.h"
#include "flock/ObjectPool.h"

#include <gtest/gtest.h>

#include <cstdint>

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
