// Steps a flock for a long time without a window and fails when a body goes
// wrong or the process grows: after every frame each agent and group must have
// a finite position and velocity and stay within three world sizes of the
// origin. The resident memory is reported at frame 1,000 and at the end; more
// growth between the two than the limit fails the run, and so does any heap
// call made by a frame after the first 1,000.
//
//   flock_soak [--agents N] [--group G] [--frames N] [--step SECONDS] [--max-growth-kib K]

#include "flock/FlockAgent.h"
#include "flock/FlockBuild.h"
#include "flock/SteeringParams.h"
#include "foundation/DebugDraw.h"

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <new>
#include <string>

namespace {

std::atomic<long> s_nHeapCalls{0};

struct Options
{
    long nAgents = 2000;
    long nGroupSize = 10;
    long nFrames = 10000;
    double dStep = 1.0 / 60.0;
    long nMaxGrowthKiB = 1024;
};

constexpr long kBaselineFrame = 1000;

bool ParseLong(const char* szText, long nMin, long nMax, long& nValue)
{
    char* pEnd = nullptr;
    nValue = std::strtol(szText, &pEnd, 10);
    return *szText != '\0' && *pEnd == '\0' && nValue >= nMin && nValue <= nMax;
}

bool ParseOptions(int argc, char** argv, Options& options)
{
    for (int i = 1; i + 1 < argc; i += 2)
    {
        const char* szName = argv[i];
        const char* szValue = argv[i + 1];
        bool bOk = false;
        if (std::strcmp(szName, "--agents") == 0)
            bOk = ParseLong(szValue, 1, 10000000, options.nAgents);
        else if (std::strcmp(szName, "--group") == 0)
            bOk = ParseLong(szValue, 2, 1000000, options.nGroupSize);
        else if (std::strcmp(szName, "--frames") == 0)
            bOk = ParseLong(szValue, kBaselineFrame, 100000000, options.nFrames);
        else if (std::strcmp(szName, "--max-growth-kib") == 0)
            bOk = ParseLong(szValue, 0, 1 << 30, options.nMaxGrowthKiB);
        else if (std::strcmp(szName, "--step") == 0)
        {
            char* pEnd = nullptr;
            options.dStep = std::strtod(szValue, &pEnd);
            bOk = *pEnd == '\0' && options.dStep > 0.0 && options.dStep <= 1.0;
        }
        if (!bOk)
            return false;
    }
    return argc % 2 == 1;
}

// The resident set of this process in KiB, as the kernel counts it.
long ResidentKiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
    {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    return -1;
}

bool IsFinite(const Vector3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The first body of the subtree whose state is broken, with the reason; null
// when every body is sound.
const FlockEntity* FindBrokenBody(const FlockEntity& body, float fMaxDistance, const char*& szReason)
{
    if (!IsFinite(body.m_vPosition))
        szReason = "position is not finite";
    else if (!IsFinite(body.m_vVelocity))
        szReason = "velocity is not finite";
    else if (body.m_vPosition.Length() > fMaxDistance)
        szReason = "position is too far from the origin";
    if (szReason)
        return &body;
    const FlockGroup* pGroup = dynamic_cast<const FlockGroup*>(&body);
    if (!pGroup)
        return nullptr;
    for (const FlockEntity* pChild : pGroup->m_Children)
    {
        if (const FlockEntity* pBroken = FindBrokenBody(*pChild, fMaxDistance, szReason))
            return pBroken;
    }
    return nullptr;
}

int ReportBrokenBody(const FlockEntity& body, const char* szReason, long nFrame)
{
    const Vector3& p = body.m_vPosition;
    const Vector3& v = body.m_vVelocity;
    std::fprintf(stderr, "flock_soak: FAIL at frame %ld: a %s's %s: position (%g, %g, %g), velocity (%g, %g, %g)\n",
                 nFrame, dynamic_cast<const FlockGroup*>(&body) ? "group" : "agent", szReason, p.x, p.y, p.z, v.x, v.y,
                 v.z);
    return 1;
}

int RunSoak(const Options& options)
{
    auto pDebugDraw = std::make_unique<DebugDraw>();
    const FlockBuildResult result =
        BuildFlock(static_cast<int32_t>(options.nAgents), static_cast<int32_t>(options.nGroupSize));
    if (result != FlockBuildResult::Built)
    {
        std::fprintf(stderr, "flock_soak: FAIL: the flock of %ld agents could not be built\n", options.nAgents);
        return 1;
    }
    std::printf("flock_soak: %ld agents in groups of %ld, %ld frames of %.6f s\n", options.nAgents, options.nGroupSize,
                options.nFrames, options.dStep);

    const float fStep = static_cast<float>(options.dStep);
    const float fMaxDistance = 3.0f * g_fWorldSize;
    FlockEntityList rootSiblings;
    long nBaselineKiB = 0;
    long nBaselineHeapCalls = 0;
    for (long nFrame = 1; nFrame <= options.nFrames; ++nFrame)
    {
        g_pFlockRoot->Update(fStep, nullptr, &rootSiblings);
        const char* szReason = nullptr;
        if (const FlockEntity* pBroken = FindBrokenBody(*g_pFlockRoot, fMaxDistance, szReason))
            return ReportBrokenBody(*pBroken, szReason, nFrame);
        if (nFrame == kBaselineFrame)
        {
            nBaselineKiB = ResidentKiB();
            std::printf("flock_soak: resident memory at frame %ld: %ld KiB\n", nFrame, nBaselineKiB);
            std::fflush(stdout);
            // Taken after the measurement, which reads a file through the heap.
            nBaselineHeapCalls = s_nHeapCalls.load();
        }
    }

    const long nHeapCalls = s_nHeapCalls.load() - nBaselineHeapCalls;
    const long nEndKiB = ResidentKiB();
    std::printf("flock_soak: resident memory at frame %ld: %ld KiB (growth %ld KiB, limit %ld KiB)\n", options.nFrames,
                nEndKiB, nEndKiB - nBaselineKiB, options.nMaxGrowthKiB);
    std::printf("flock_soak: heap calls after frame %ld: %ld\n", kBaselineFrame, nHeapCalls);
    DestroyFlock();
    if (nBaselineKiB <= 0 || nEndKiB <= 0)
    {
        std::fprintf(stderr, "flock_soak: FAIL: /proc/self/status gave no resident memory\n");
        return 1;
    }
    if (nEndKiB - nBaselineKiB > options.nMaxGrowthKiB)
    {
        std::fprintf(stderr, "flock_soak: FAIL: resident memory grew by %ld KiB\n", nEndKiB - nBaselineKiB);
        return 1;
    }
    if (nHeapCalls != 0)
    {
        std::fprintf(stderr, "flock_soak: FAIL: the frames after frame %ld made %ld heap calls\n", kBaselineFrame,
                     nHeapCalls);
        return 1;
    }
    std::printf("flock_soak: PASS\n");
    return 0;
}

}  // namespace

// Every heap call of the process is counted, so that a frame that allocates
// shows up even when the allocator would hide it in memory it already holds.
void* operator new(std::size_t nSize)
{
    s_nHeapCalls.fetch_add(1, std::memory_order_relaxed);
    if (void* pMemory = std::malloc(nSize ? nSize : 1))
        return pMemory;
    throw std::bad_alloc();
}

void* operator new[](std::size_t nSize)
{
    return operator new(nSize);
}

void* operator new(std::size_t nSize, const std::nothrow_t&) noexcept
{
    s_nHeapCalls.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(nSize ? nSize : 1);
}

void* operator new[](std::size_t nSize, const std::nothrow_t& tag) noexcept
{
    return operator new(nSize, tag);
}

void operator delete(void* pMemory) noexcept
{
    std::free(pMemory);
}

void operator delete[](void* pMemory) noexcept
{
    std::free(pMemory);
}

void operator delete(void* pMemory, std::size_t) noexcept
{
    std::free(pMemory);
}

void operator delete[](void* pMemory, std::size_t) noexcept
{
    std::free(pMemory);
}

int main(int argc, char** argv)
{
    Options options;
    if (!ParseOptions(argc, argv, options))
    {
        std::fprintf(stderr,
                     "usage: flock_soak [--agents N] [--group G] [--frames N >= 1000] [--step SECONDS (0 to 1)] "
                     "[--max-growth-kib K]\n");
        return 2;
    }
    return RunSoak(options);
}
