// Heap calls of whole frames. Every form of operator new and malloc, calloc and
// realloc are replaced here for the probe's whole process; when the run asks
// for it (probe_frame_heap_calls.h), each call is counted from the present of
// frame kFramesBeforeHeapCounting on, on whatever thread it happens (the
// flock's workers and the driver's own threads too). The frame boundary is the
// framework's SDL_GL_SwapWindow at the end of every frame, caught here on its
// way to SDL: the totals are taken at each present, so the calls of the run's
// close and of the report after the last frame are never counted.
//
// Mesa's llvmpipe allocates inside its own libraries, its LLVM JIT and the
// driver, in frames and on threads of its own. A call whose stack passes through
// one of the GL driver's libraries before it reaches the program's own code is
// counted as the driver's; every other call is the program's, and the stacks of
// the first few are kept for the report.
//
// AddressSanitizer replaces the same functions, so a sanitized probe counts
// nothing and says so (heap.counting=0).
#include "probe_frame_heap_calls.h"

#include "probe_report.h"
#include "probe_settings_swap.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>
#include <new>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
#define VELORAN_PROBE_COUNTS_HEAP 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VELORAN_PROBE_COUNTS_HEAP 0
#endif
#endif
#ifndef VELORAN_PROBE_COUNTS_HEAP
#define VELORAN_PROBE_COUNTS_HEAP 1
#endif

#if VELORAN_PROBE_COUNTS_HEAP
// glibc's own allocator, which the replacements below hand every call to.
extern "C" {
void* __libc_malloc(size_t nBytes);
void* __libc_calloc(size_t nCount, size_t nBytes);
void* __libc_realloc(void* p, size_t nBytes);
}
#endif

namespace {

// Set before the program starts, read only after.
bool s_bCountingAsked = false;
std::atomic<int> s_nFramesPresented{0};
std::atomic<bool> s_bCounting{false};
// Frames presented from the start of counting to the last present, and the
// totals at that present.
std::atomic<int> s_nCountedFrames{0};
std::atomic<long> s_nOursAtLastPresent{0};
std::atomic<long> s_nDriverAtLastPresent{0};

#if VELORAN_PROBE_COUNTS_HEAP

constexpr int kStackDepth = 64;
// backtrace's first two frames are the counting function and the replaced
// allocation function that called it.
constexpr int kCountingFrames = 2;
constexpr int kKeptStacks = 8;

// The libraries of Mesa and of the GL dispatch in front of it.
constexpr const char* kDriverLibraries[] = {
    "_dri.so", "libgallium", "libLLVM", "libglapi", "libEGL", "libGLX", "libGL.", "libGLdispatch", "libgbm",
};

struct KeptStack
{
    std::atomic<bool> bWritten{false};
    int nFramesPresented = 0;
    int nDepth = 0;
    void* apFrames[kStackDepth] = {};
};

std::atomic<long> s_nOurs{0};
std::atomic<long> s_nDriver{0};
std::atomic<int> s_nKeptStacks{0};
KeptStack s_KeptStacks[kKeptStacks];
// The probe's own image: every line of the program is linked into it.
const void* s_pProgramBase = nullptr;

// backtrace, dladdr and the unwinder they load may themselves allocate.
thread_local bool t_bCounting = false;

const char* BaseName(const char* szPath)
{
    const char* szSlash = std::strrchr(szPath, '/');
    return szSlash ? szSlash + 1 : szPath;
}

bool IsDriverLibrary(const char* szPath)
{
    const char* szName = BaseName(szPath);
    for (const char* szDriver : kDriverLibraries)
    {
        if (std::strstr(szName, szDriver))
            return true;
    }
    return false;
}

// Library code in between (the C and C++ runtimes, SDL) decides nothing; the
// first frame in the program or in the driver does.
bool IsDriverCall(void* const* apFrames, int nDepth)
{
    for (int i = kCountingFrames; i < nDepth; ++i)
    {
        Dl_info info;
        if (!dladdr(apFrames[i], &info) || !info.dli_fname)
            continue;
        if (info.dli_fbase == s_pProgramBase)
            return false;
        if (IsDriverLibrary(info.dli_fname))
            return true;
    }
    return false;
}

void KeepStack(void* const* apFrames, int nDepth)
{
    const int nSlot = s_nKeptStacks.fetch_add(1, std::memory_order_relaxed);
    if (nSlot >= kKeptStacks)
        return;
    KeptStack& kept = s_KeptStacks[nSlot];
    kept.nFramesPresented = s_nFramesPresented.load(std::memory_order_relaxed);
    kept.nDepth = nDepth;
    std::memcpy(kept.apFrames, apFrames, sizeof(void*) * static_cast<size_t>(nDepth));
    kept.bWritten.store(true, std::memory_order_release);
}

[[gnu::noinline]] void CountHeapCall()
{
    if (!s_bCounting.load(std::memory_order_acquire) || t_bCounting)
        return;
    t_bCounting = true;
    void* apFrames[kStackDepth];
    const int nDepth = backtrace(apFrames, kStackDepth);
    if (IsDriverCall(apFrames, nDepth))
        s_nDriver.fetch_add(1, std::memory_order_relaxed);
    else
    {
        s_nOurs.fetch_add(1, std::memory_order_relaxed);
        KeepStack(apFrames, nDepth);
    }
    t_bCounting = false;
}

void StartCounting()
{
    Dl_info info;
    if (dladdr(reinterpret_cast<const void*>(&CountHeapCall), &info))
        s_pProgramBase = info.dli_fbase;
    // The first backtrace loads the unwinder, which allocates: done here,
    // before counting, rather than inside the first counted call.
    void* apFrames[kStackDepth];
    backtrace(apFrames, kStackDepth);
    s_bCounting.store(true, std::memory_order_release);
}

long OurHeapCalls()
{
    return s_nOurs.load(std::memory_order_relaxed);
}

long DriverHeapCalls()
{
    return s_nDriver.load(std::memory_order_relaxed);
}

// "module(function+0xoffset)" for each frame, innermost first.
std::string DescribeStack(const KeptStack& kept)
{
    std::string text;
    for (int i = kCountingFrames; i < kept.nDepth; ++i)
    {
        Dl_info info;
        const bool bFound = dladdr(kept.apFrames[i], &info) && info.dli_fname;
        const char* szModule = bFound ? BaseName(info.dli_fname) : "?";
        char szFrame[512];
        if (bFound && info.dli_sname)
        {
            int nStatus = 0;
            char* szDemangled = abi::__cxa_demangle(info.dli_sname, nullptr, nullptr, &nStatus);
            std::snprintf(szFrame, sizeof(szFrame), "%s(%s+0x%tx)", szModule,
                          nStatus == 0 ? szDemangled : info.dli_sname,
                          static_cast<const char*>(kept.apFrames[i]) - static_cast<const char*>(info.dli_saddr));
            std::free(szDemangled);
        }
        else
        {
            const void* pBase = bFound ? info.dli_fbase : nullptr;
            std::snprintf(szFrame, sizeof(szFrame), "%s(+0x%tx)", szModule,
                          static_cast<const char*>(kept.apFrames[i]) - static_cast<const char*>(pBase));
        }
        text += (text.empty() ? "" : " < ") + std::string(szFrame);
    }
    return text;
}

void ReportKeptStacks(int nLastPresent)
{
    const int nKept = std::min(s_nKeptStacks.load(std::memory_order_relaxed), kKeptStacks);
    int nReported = 0;
    for (int i = 0; i < nKept; ++i)
    {
        const KeptStack& kept = s_KeptStacks[i];
        if (!kept.bWritten.load(std::memory_order_acquire) || kept.nFramesPresented >= nLastPresent)
            continue;
        const std::string key = "heap.ours.stack." + std::to_string(nReported++);
        const std::string value = "frame " + std::to_string(kept.nFramesPresented + 1) + ": " + DescribeStack(kept);
        Report(key.c_str(), value.c_str());
    }
}

// What the standard asks of operator new: the new-handler's chances, then
// std::bad_alloc. An alignment of 0 is malloc's own.
void* AllocateOrThrow(size_t nBytes, size_t nAlignment = 0)
{
    nBytes = std::max<size_t>(nBytes, 1);
    for (;;)
    {
        void* p = nAlignment == 0 ? __libc_malloc(nBytes)
                                  : std::aligned_alloc(nAlignment, (nBytes + nAlignment - 1) / nAlignment * nAlignment);
        if (p)
            return p;
        const std::new_handler handler = std::get_new_handler();
        if (!handler)
            throw std::bad_alloc();
        handler();
    }
}

void* AllocateOrNull(size_t nBytes, size_t nAlignment = 0) noexcept
{
    try
    {
        return AllocateOrThrow(nBytes, nAlignment);
    }
    catch (const std::bad_alloc&)
    {
        return nullptr;
    }
}

#else

void StartCounting()
{
}
long OurHeapCalls()
{
    return 0;
}
long DriverHeapCalls()
{
    return 0;
}
void ReportKeptStacks(int)
{
}

#endif

// At every present: the frames that precede counting, or the totals so far.
void OnFramePresented()
{
    if (!s_bCountingAsked)
        return;
    const int nPresented = s_nFramesPresented.fetch_add(1, std::memory_order_relaxed) + 1;
    if (nPresented == kFramesBeforeHeapCounting)
    {
        StartCounting();
        return;
    }
    if (nPresented < kFramesBeforeHeapCounting)
        return;
    s_nOursAtLastPresent.store(OurHeapCalls(), std::memory_order_relaxed);
    s_nDriverAtLastPresent.store(DriverHeapCalls(), std::memory_order_relaxed);
    s_nCountedFrames.store(nPresented - kFramesBeforeHeapCounting, std::memory_order_relaxed);
}

}  // namespace

// The framework presents every frame through this; SDL's own follows, then
// the probe's other work of a present.
void SDL_GL_SwapWindow(SDL_Window* pWindow)
{
    using SwapWindow = void (*)(SDL_Window*);
    static const SwapWindow s_pSdlSwapWindow = reinterpret_cast<SwapWindow>(dlsym(RTLD_NEXT, "SDL_GL_SwapWindow"));
    s_pSdlSwapWindow(pWindow);
    OnFramePresented();
    SwapSettingsAtPresent();
}

void TakeCountFrameHeapCallsOption(int* pArgc, char** argv)
{
    int nKept = 0;
    for (int i = 0; i < *pArgc; ++i)
    {
        if (std::strcmp(argv[i], kCountFrameHeapCallsOption) == 0)
            s_bCountingAsked = true;
        else
            argv[nKept++] = argv[i];
    }
    *pArgc = nKept;
    argv[nKept] = nullptr;
}

void ReportFrameHeapCalls()
{
    s_bCounting.store(false, std::memory_order_relaxed);
    const int nCountedFrames = s_nCountedFrames.load(std::memory_order_relaxed);
    Report("heap.counting", s_bCountingAsked && VELORAN_PROBE_COUNTS_HEAP != 0);
    Report("heap.countedFrames", nCountedFrames);
    Report("heap.ours", s_nOursAtLastPresent.load(std::memory_order_relaxed));
    Report("heap.driver", s_nDriverAtLastPresent.load(std::memory_order_relaxed));
    ReportKeptStacks(kFramesBeforeHeapCounting + nCountedFrames);
}

#if VELORAN_PROBE_COUNTS_HEAP

extern "C" {

void* malloc(size_t nBytes)
{
    CountHeapCall();
    return __libc_malloc(nBytes);
}

void* calloc(size_t nCount, size_t nBytes)
{
    CountHeapCall();
    return __libc_calloc(nCount, nBytes);
}

// A realloc to size 0 frees and is no allocation.
void* realloc(void* p, size_t nBytes)
{
    if (nBytes != 0)
        CountHeapCall();
    return __libc_realloc(p, nBytes);
}
}

// The C++ forms count once and take their memory from glibc directly, so it is
// not counted again and the C++ runtime's delete frees it.
void* operator new(size_t nBytes)
{
    CountHeapCall();
    return AllocateOrThrow(nBytes);
}

void* operator new[](size_t nBytes)
{
    CountHeapCall();
    return AllocateOrThrow(nBytes);
}

void* operator new(size_t nBytes, const std::nothrow_t&) noexcept
{
    CountHeapCall();
    return AllocateOrNull(nBytes);
}

void* operator new[](size_t nBytes, const std::nothrow_t&) noexcept
{
    CountHeapCall();
    return AllocateOrNull(nBytes);
}

void* operator new(size_t nBytes, std::align_val_t alignment)
{
    CountHeapCall();
    return AllocateOrThrow(nBytes, static_cast<size_t>(alignment));
}

void* operator new[](size_t nBytes, std::align_val_t alignment)
{
    CountHeapCall();
    return AllocateOrThrow(nBytes, static_cast<size_t>(alignment));
}

void* operator new(size_t nBytes, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    CountHeapCall();
    return AllocateOrNull(nBytes, static_cast<size_t>(alignment));
}

void* operator new[](size_t nBytes, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    CountHeapCall();
    return AllocateOrNull(nBytes, static_cast<size_t>(alignment));
}

#endif
