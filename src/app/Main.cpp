// Veloran: a flock of agents in a tree of groups, steered live.
#include "app/DeviceCallbacks.h"
#include "app/FlockRun.h"
#include "app/FrameRender.h"
#include "app/FrameUpdate.h"
#include "app/ProgramOptions.h"
#include "app/Startup.h"
#include "app/WindowPlacement.h"
#include "platform/dxut/dxut_build_tree.h"
#include "platform/dxut/dxut_stop_signals.h"
#include "render/CameraSetup.h"

#include <cstdio>
#include <malloc.h>
#include <string>

namespace {
constexpr int kBackBufferWidth = 1024;
constexpr int kBackBufferHeight = 768;
// glibc gives a thread that allocates while others do a heap of its own, each
// a reservation of 64 MB of address space: the flock's workers and the
// rasteriser's threads took gigabytes of it, and under an address-space limit
// (ulimit -v) the OpenGL driver then crashed when it could get no more. The
// threads allocate little once the flock runs, so a few heaps serve them all.
constexpr int kMaxMallocHeaps = 4;
}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    // Before anything else: the flock's build in InitApp can take seconds, and
    // a stop during it must end it, not wait for it.
    DXUTInstallStopSignalHandlers();
    mallopt(M_ARENA_MAX, kMaxMallocHeaps);
    DXUTSetBuildTree(VELORAN_BUILD_TREE, VELORAN_SOURCE_TREE);

    // --help, --version and a bad option end the run here, before the settings
    // are read or the flock is built.
    int nExitCode = 0;
    if (!ReadProgramCommandLine(&nExitCode))
        return nExitCode;
    // Before the flock's build: a log that cannot be made ends the run at once
    // rather than after a wait, with nothing measured lost.
    if (!g_ProgramOptions.metricsPath.empty())
    {
        const std::string error = OpenMetricsLog(g_ProgramOptions.metricsPath, g_ProgramOptions.nMetricsEvery);
        if (!error.empty())
        {
            std::fprintf(stderr, "veloran: --metrics: %s\n", error.c_str());
            return 1;
        }
    }
    // The first device reset then starts following at the mode's start view.
    g_bFollowFlock = g_ProgramOptions.bFollow;

    DXUTSetCallbackDeviceCreated(OnCreateDevice);
    DXUTSetCallbackDeviceReset(OnResetDevice);
    DXUTSetCallbackDeviceLost(OnLostDevice);
    DXUTSetCallbackDeviceDestroyed(OnDestroyDevice);
    DXUTSetCallbackMsgProc(MsgProc);
    DXUTSetCallbackKeyboard(KeyboardProc);
    DXUTSetCallbackFrameRender(OnFrameRender);
    DXUTSetCallbackFrameMove(OnFrameMove);
    DXUTSetCursorSettings(true, true);

    InitApp();

    DXUTInit(true, true, true, true);
    const WindowPlacement placement = RememberedWindowPlacement(kBackBufferWidth, kBackBufferHeight);
    DXUTCreateWindow(L"Veloran", nullptr, nullptr, nullptr, placement.nX, placement.nY);
    DXUTCreateDevice(D3DADAPTER_DEFAULT, true, placement.nWidth, placement.nHeight, IsDeviceAcceptable,
                     ModifyDeviceSettings);
    DXUTSetExitHook(OnExit);
    DXUTMainLoop();
    // While the window still exists: the exit hook comes after it is gone.
    RememberWindowPlacement();
    return DXUTGetExitCode();
}
