// The program itself, run through the platform's entry, followed by a report of
// its globals, its panel and camera, the heap calls of its frames and the
// memory the process holds, as key=value lines on stdout (probe_report.h).
// The exit hook runs only at process exit, after this `main` returns, so the
// flock, the panel, the camera, the device and every resource of the last frame
// are all still alive while the report is written. Two runs that differ only in
// their number of frames differ in the memory figures by what the extra frames
// kept.
#include "app/AgentRenderer.h"
#include "app/DeviceCallbacks.h"
#include "app/FlockRun.h"
#include "app/FrameRender.h"
#include "app/FrameUpdate.h"
#include "app/Panel.h"
#include "flock/FlockBuild.h"
#include "flock/FlockState.h"
#include "flock/SteeringParams.h"
#include "foundation/WorkerPool.h"
#include "platform/win32/crt_random.h"
#include "platform/win32/win_main.h"
#include "probe_frame_heap_calls.h"
#include "probe_report.h"
#include "probe_settings_swap.h"
#include "process_status.h"
#include "render/CameraSetup.h"
#include "render/DebugOverlay.h"

#include <cstdio>
#include <malloc.h>
#include <string>

namespace {

// The memory held when the loop has ended, taken before the report writes
// anything, so that stdout's own buffer is not counted.
struct MemoryHeld
{
    long nResidentKiB;
    size_t nHeapInUseKiB;
};

MemoryHeld MeasureMemoryHeld()
{
    const struct mallinfo2 heap = mallinfo2();
    return {ProcessStatusKiB("VmRSS"), (heap.uordblks + heap.hblkhd) / 1024};
}

void ReportMemory(const MemoryHeld& memory)
{
    std::printf("resident_kib=%ld\n", memory.nResidentKiB);
    std::printf("heap_in_use_kib=%zu\n", memory.nHeapInUseKiB);
}

void ReportGlobals()
{
    Report("g_nDrawCalls", g_nDrawCalls);
    Report("g_nFarAgents", g_nFarAgents);
    Report("g_nUnseenAgents", g_nUnseenAgents);
    Report("g_nSmallAgents", g_nSmallAgents);
    Report("g_dwNumMeshFaces", g_dwNumMeshFaces);
    Report("g_dwNumSmallMeshFaces", g_dwNumSmallMeshFaces);
    Report("g_nNumAgents", g_nNumAgents);
    Report("g_nGroupSize", g_nGroupSize);
    if (g_pWorkerPool)
        Report("workers", g_pWorkerPool->WorkerCount());
    Report("agentCount", g_pFlock ? static_cast<int>(g_pFlock->AgentCount()) : 0);
    Report("g_bUseInstancing", g_bUseInstancing);
    Report("eye", *g_Camera.GetEyePt());
    Report("g_bAngledCamera", g_bAngledCamera);
    Report("g_bDrawAgents", g_bDrawAgents);
    Report("g_bDrawDebugging", g_bDrawDebugging);
    Report("g_bDrawCircles", g_bDrawCircles);
    Report("g_bDrawWandering", g_bDrawWandering);
    Report("g_bShowHelp", g_bShowHelp);
    Report("g_bShowStats", g_bShowStats);
    Report("g_bShowKeyHelp", g_bShowKeyHelp);
    Report("g_nGroupSize", g_nGroupSize);
    Report("g_bSeekToGoal", g_bSeekToGoal);
    Report("g_vGoal", g_vGoal);
    Report("g_fViewDistance", g_fViewDistance);
    Report("g_fViewDistanceSq", g_fViewDistanceSq);
    Report("g_fSeparationDistance", g_fSeparationDistance);
    Report("g_fSeparationDistanceSq", g_fSeparationDistanceSq);
    Report("timePaused", DXUTIsTimePaused());
    Report("crtRandState", crt_rand_state());
    if (g_pFlock)
    {
        Report("rootPosition", g_pFlock->Position(g_pFlock->Root()));
        Report("firstAgentSpeed", g_pFlock->Field(kSpeed)[0]);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    TakeCountFrameHeapCallsOption(&argc, argv);
    TakeSettingsSwapOption(&argc, argv);
    const int nExitCode = RunWinMain(argc, argv);
    const MemoryHeld memory = MeasureMemoryHeld();
    ReportGlobals();
    ReportPanel();
    ReportCamera();
    ReportFrameHeapCalls();
    ReportMemory(memory);
    std::fflush(stdout);
    return nExitCode;
}
