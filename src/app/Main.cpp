// Veloran: a flock of agents in a tree of groups, steered live.
#include "app/DeviceCallbacks.h"
#include "app/FrameRender.h"
#include "app/FrameUpdate.h"
#include "app/ProgramOptions.h"
#include "app/Startup.h"
#include "platform/dxut/dxut_stop_signals.h"

namespace {
constexpr int kBackBufferWidth = 1024;
constexpr int kBackBufferHeight = 768;
}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    // Before anything else: the flock's build in InitApp can take seconds, and
    // a stop during it must end it, not wait for it.
    DXUTInstallStopSignalHandlers();

    // --help, --version and a bad option end the run here, before the settings
    // are read or the flock is built.
    int nExitCode = 0;
    if (!ReadProgramCommandLine(&nExitCode))
        return nExitCode;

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
    DXUTCreateWindow(L"Veloran");
    DXUTCreateDevice(D3DADAPTER_DEFAULT, true, kBackBufferWidth, kBackBufferHeight, IsDeviceAcceptable,
                     ModifyDeviceSettings);
    DXUTSetExitHook(OnExit);
    DXUTMainLoop();
    return DXUTGetExitCode();
}
