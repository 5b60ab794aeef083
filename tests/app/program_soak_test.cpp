// The whole program, window and device path included, run headless for
// thousands of frames: what it holds when the loop ends must not grow with the
// number of frames. The figures after 1,000 frames are the baseline; a run of
// VELORAN_SOAK_FRAMES frames (default 3,000) may hold at most 1 MiB more heap.
#include "program_run.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr long kBaselineFrames = 1000;
constexpr long kDefaultFrames = 3000;
constexpr long kMaxGrowthKiB = 1024;

long SoakFrames()
{
    const char* szFrames = std::getenv("VELORAN_SOAK_FRAMES");
    const long nFrames = szFrames ? std::strtol(szFrames, nullptr, 10) : kDefaultFrames;
    return nFrames > kBaselineFrames ? nFrames : kDefaultFrames;
}

// The value of a "key=number" line of the probe's report; -1 when absent.
long ReportedValue(const ChildRun& run, const std::string& key)
{
    const size_t nAt = run.out.find("\n" + key + "=");
    const size_t nLineStart = run.out.rfind(key + "=", 0) == 0 ? 0 : nAt == std::string::npos ? nAt : nAt + 1;
    if (nLineStart == std::string::npos)
        return -1;
    return std::strtol(run.out.c_str() + nLineStart + key.size() + 1, nullptr, 10);
}

ChildRun RunFrames(long nFrames)
{
    ScratchFolder folder;
    RunLimits limits;
    limits.nTimeoutSeconds = 3600;
    return RunProgramAt(
        VELORAN_PROBE_PATH, folder,
        {"-width:320", "-height:240", "-constantframetime:0.0166666667", "-quitafterframe:" + std::to_string(nFrames)},
        limits);
}

TEST(ProgramSoak, MemoryHeldAtTheEndDoesNotGrowWithTheNumberOfFrames)
{
    const long nFrames = SoakFrames();
    const ChildRun baseline = RunFrames(kBaselineFrames);
    ASSERT_EQ(baseline.nExitStatus, 0) << baseline.Describe();
    const ChildRun soak = RunFrames(nFrames);
    ASSERT_EQ(soak.nExitStatus, 0) << soak.Describe();
    for (const ChildRun* pRun : {&baseline, &soak})
        EXPECT_EQ(pRun->err.find("still alive"), std::string::npos) << pRun->Describe();

    const long nBaseHeap = ReportedValue(baseline, "heap_in_use_kib");
    const long nSoakHeap = ReportedValue(soak, "heap_in_use_kib");
    const long nBaseResident = ReportedValue(baseline, "resident_kib");
    const long nSoakResident = ReportedValue(soak, "resident_kib");
    std::printf("program soak: at frame %ld resident %ld KiB, heap in use %ld KiB (%.1f s); "
                "at frame %ld resident %ld KiB, heap in use %ld KiB (%.1f s)\n",
                kBaselineFrames, nBaseResident, nBaseHeap, baseline.dSeconds, nFrames, nSoakResident, nSoakHeap,
                soak.dSeconds);
    ASSERT_GT(nBaseHeap, 0) << baseline.out;
    ASSERT_GT(nSoakHeap, 0) << soak.out;
    EXPECT_LE(nSoakHeap - nBaseHeap, kMaxGrowthKiB);
}

}  // namespace
