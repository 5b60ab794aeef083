// GlobalMemoryStatusEx's address space, in a child under an address-space
// limit (ulimit -v) of its own: the total is the limit, and what the process
// maps is taken from what is available.
#include "child_process.h"
#include "platform/win32/memory_status.h"
#include "program_run.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sys/mman.h>

namespace {

constexpr long kLimitMiB = 2000;
constexpr size_t kMappedBytes = size_t(300) << 20;

TEST(GlobalMemoryStatusEx, TellsTheLimitAndWhatMappingTakesFromIt)
{
    if (IsSanitizedBuild())
        GTEST_SKIP() << "AddressSanitizer maps more address space than the limit";
    const ChildRun run = CallInChild(
        [] {
            MEMORYSTATUSEX before = {};
            before.dwLength = sizeof(before);
            if (!GlobalMemoryStatusEx(&before))
                return 1;
            // Reserved and never touched: address space, no memory.
            void* pMapping = mmap(nullptr, kMappedBytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (pMapping == MAP_FAILED)
                return 2;
            MEMORYSTATUSEX after = {};
            after.dwLength = sizeof(after);
            if (!GlobalMemoryStatusEx(&after))
                return 3;
            std::fprintf(stderr, "%llu %llu %llu", static_cast<unsigned long long>(before.ullTotalVirtual),
                         static_cast<unsigned long long>(before.ullAvailVirtual),
                         static_cast<unsigned long long>(after.ullAvailVirtual));
            return 0;
        },
        {.nAddressSpaceMiB = kLimitMiB, .nTimeoutSeconds = 10});
    ASSERT_EQ(run.nExitStatus, 0) << run.Describe();
    unsigned long long nTotal = 0, nBefore = 0, nAfter = 0;
    ASSERT_EQ(std::sscanf(run.err.c_str(), "%llu %llu %llu", &nTotal, &nBefore, &nAfter), 3) << run.err;
    EXPECT_EQ(nTotal, static_cast<unsigned long long>(kLimitMiB) << 20);
    EXPECT_LT(nBefore, nTotal) << "the test's own program is mapped";
    EXPECT_EQ(nBefore - nAfter, kMappedBytes);
}

TEST(GlobalMemoryStatusEx, RefusesAStructureOfAnotherSize)
{
    MEMORYSTATUSEX status = {};
    status.dwLength = sizeof(status) - 1;
    EXPECT_EQ(GlobalMemoryStatusEx(&status), FALSE);
    EXPECT_EQ(status.ullTotalVirtual, 0u);
}

}  // namespace
