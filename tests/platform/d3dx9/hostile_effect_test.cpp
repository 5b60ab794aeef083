// Effect files made to cost as much as a file of their size can: each loads on
// a device of a child process of its own, within a budget of CPU time and
// memory over a child that loads a one-pass effect, or is refused by name.
#include "child_process.h"
#include "effect_test_files.h"
#include "gl_device_fixture.h"
#include "offscreen_gl_context.h"
#include "platform/d3dx9/d3dx9.h"
#include "program_run.h"

#include <gtest/gtest.h>

namespace {

constexpr const char* kFileName = "hostile.fx";

enum LoadResult
{
    kLoaded = 0,
    kRefused = 1,  // D3DXERR_INVALIDDATA
    kFailed = 2,
    kNoDevice = 3,
};

// Runs in the child: the context, the device and the effect are its own.
int LoadOnOwnDevice(const std::string& text)
{
    std::string error;
    if (!MakeOffscreenGLContext(64, 64, &error))
    {
        std::fprintf(stderr, "no OpenGL context: %s\n", error.c_str());
        return kNoDevice;
    }
    IDirect3DDevice9* pDevice = nullptr;
    if (FAILED(D3D9GLCreateDevice({64, 64, D3DFMT_D16, 3}, &pDevice)))
        return kNoDevice;
    ID3DXEffect* pEffect = nullptr;
    const HRESULT hr = D3DXCreateEffectFromText(pDevice, text, kFileName, &pEffect);
    if (pEffect)
        pEffect->Release();
    pDevice->Release();
    return hr == S_OK ? kLoaded : hr == D3DXERR_INVALIDDATA ? kRefused : kFailed;
}

ChildRun LoadInChild(const std::string& text, int nSlowdown)
{
    // The CPU limit ends a load that has run away long after it has missed its
    // budget, before it can take the machine's memory.
    return CallInChild([&] { return LoadOnOwnDevice(text); },
                       {.nTimeoutSeconds = 60 * nSlowdown, .nCpuSeconds = 30 * nSlowdown});
}

TEST(HostileEffect, LoadsWithinItsBudgetOrIsRefusedByName)
{
    if (OffscreenGLContextMade())
        GTEST_SKIP()
            << "a process forked after an OpenGL context exists cannot draw: run this test alone, as ctest does";
    const int nSlowdown = IsSanitizedBuild() ? 5 : 1;
    // Generous beside the bounded load (a few MB and tens of milliseconds over
    // the one-pass effect), far below what one program per pass or an entry
    // per parameter per pass took (gigabytes, seconds to minutes).
    const double dCpuBudgetSeconds = 2.0 * nSlowdown;
    constexpr long kMemoryBudgetKiB = 256 * 1024;

    struct Case
    {
        const char* szName;
        std::string text;
        const char* szRefusal;  // the end of the line that refuses it; null when it loads
    };
    const Case cases[] = {
        {"identical passes", EffectOfTechniques(1, 24000),
         "pass 'P256' is past the limit of 256 passes an effect may define"},
        {"the most passes of one pair of blocks, with the most parameters",
         UnreadParameters(4095) + EffectOfTechniques(64, 4), nullptr},
        {"techniques of one pass each", EffectOfTechniques(17000, 1),
         "technique 'T64' is past the limit of 64 techniques an effect may define"},
        {"passes of distinct blocks", EffectOfPrograms(5500),
         "the program of pass 'P64' (a pair of vertex and fragment blocks of its own) is past the limit of 64 "
         "programs an effect may compile"},
        {"parameters and passes", UnreadParameters(30000) + EffectOfTechniques(1, 11000),
         "parameter 'g_m4096' is past the limit of 4096 parameters an effect may declare"},
        {"a large common block compiled by every program", EffectOfPrograms(64, 900 * 1000),
         "is past the limit of 1048576 bytes an effect may compile"},
    };

    const ChildRun baseline = LoadInChild(EffectOfTechniques(1, 1), nSlowdown);
    ASSERT_EQ(baseline.nExitStatus, kLoaded) << baseline.Describe();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.szName);
        ASSERT_LT(c.text.size(), size_t{1} << 20) << "larger than any effect file the loader reads";
        const ChildRun load = LoadInChild(c.text, nSlowdown);
        EXPECT_EQ(load.nExitStatus, c.szRefusal ? kRefused : kLoaded) << load.Describe();
        if (c.szRefusal)
        {
            EXPECT_EQ(load.err.rfind(std::string("D3DXCreateEffect: ") + kFileName + ": line ", 0), 0u) << load.err;
            EXPECT_NE(load.err.find(std::string(c.szRefusal) + "\n"), std::string::npos) << load.err;
        }
        EXPECT_LE(load.dCpuSeconds - baseline.dCpuSeconds, dCpuBudgetSeconds) << load.Describe();
        EXPECT_LE(load.nMaxResidentKiB - baseline.nMaxResidentKiB, kMemoryBudgetKiB) << load.Describe();
        std::printf("%s: %zu bytes, %.3f s CPU, %ld KiB over the one-pass effect\n", c.szName, c.text.size(),
                    load.dCpuSeconds - baseline.dCpuSeconds, load.nMaxResidentKiB - baseline.nMaxResidentKiB);
    }
}

}  // namespace
