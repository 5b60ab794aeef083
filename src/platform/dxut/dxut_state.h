// The framework's global state, shared by its source files and by nothing
// else. Everything runs on the thread that entered WinMain.
#pragma once

#include "platform/dxut/dxut.h"
#include "platform/dxut/dxut_options.h"
#include "platform/dxut/dxut_video_record.h"

#include <SDL.h>

#include <string>

// The exit code of a run that a failure of the framework itself ends (a bad
// command line ends with DXUT_EXIT_BAD_COMMAND_LINE).
constexpr int DXUT_EXIT_FRAMEWORK_ERROR = 1;

struct DXUTCallbacks
{
    LPDXUTCALLBACKISDEVICEACCEPTABLE pIsDeviceAcceptable = nullptr;
    void* pIsDeviceAcceptableContext = nullptr;
    LPDXUTCALLBACKMODIFYDEVICESETTINGS pModifyDeviceSettings = nullptr;
    void* pModifyDeviceSettingsContext = nullptr;
    LPDXUTCALLBACKDEVICECREATED pDeviceCreated = nullptr;
    void* pDeviceCreatedContext = nullptr;
    LPDXUTCALLBACKDEVICERESET pDeviceReset = nullptr;
    void* pDeviceResetContext = nullptr;
    LPDXUTCALLBACKDEVICELOST pDeviceLost = nullptr;
    void* pDeviceLostContext = nullptr;
    LPDXUTCALLBACKDEVICEDESTROYED pDeviceDestroyed = nullptr;
    void* pDeviceDestroyedContext = nullptr;
    LPDXUTCALLBACKFRAMEMOVE pFrameMove = nullptr;
    void* pFrameMoveContext = nullptr;
    LPDXUTCALLBACKFRAMERENDER pFrameRender = nullptr;
    void* pFrameRenderContext = nullptr;
    LPDXUTCALLBACKMSGPROC pMsgProc = nullptr;
    void* pMsgProcContext = nullptr;
    LPDXUTCALLBACKKEYBOARD pKeyboard = nullptr;
    void* pKeyboardContext = nullptr;
    LPDXUTCALLBACKEXIT pExitHook = nullptr;
};

// Keys and buttons as the framework's own messages have left them, so that
// real and scripted input give the same flags.
struct DXUTInputState
{
    bool abKeyDown[256] = {};
    DWORD dwMouseButtons = 0;  // MK_LBUTTON | MK_RBUTTON | MK_MBUTTON
    int nMouseX = 0;
    int nMouseY = 0;
};

struct DXUTFrameClock
{
    double fTime = 0.0;
    float fElapsedTime = 0.0f;
    float fRealElapsedTime = 0.0f;  // the elapsed time, paused or not
    Uint64 nLastCounter = 0;
    bool bStarted = false;
    // Frames counted since the start of the current one-second interval.
    Uint64 nIntervalStart = 0;
    int nIntervalFrames = 0;
    float fFramesPerSecond = 0.0f;
};

struct DXUTState
{
    DXUTCallbacks callbacks;
    DXUTOptions options;
    bool bInitCalled = false;
    bool bSdlStarted = false;
    bool bHandleDefaultHotkeys = true;
    bool bShowMsgBoxOnError = true;
    bool bHandleAltEnter = true;
    bool bShowCursorWhenFullScreen = true;
    bool bClipCursorWhenFullScreen = true;

    SDL_Window* pWindow = nullptr;
    SDL_GLContext glContext = nullptr;
    // The X server's size of the window when last asked (at a mode change or a
    // size event); 0 where the window is not an X11 window.
    UINT nX11WindowWidth = 0;
    UINT nX11WindowHeight = 0;

    IDirect3DDevice9* pDevice = nullptr;
    DXUTDeviceSettings settings = {};
    D3DCAPS9 caps = {};
    D3DSURFACE_DESC backBufferDesc = {};
    bool bDeviceObjectsCreated = false;  // the device-created callback succeeded
    bool bDeviceObjectsReset = false;    // the device-reset callback succeeded
    bool bSoftwareDevice = false;        // toggled by F3
    UINT nWindowedWidth = 0;             // the size to return to from full screen
    UINT nWindowedHeight = 0;

    bool bTimePaused = false;
    bool bRenderingPaused = false;
    DXUTFrameClock clock;
    int nFrame = 0;  // frames begun in the main loop
    bool bFramePresented = false;
    int nRecordedFrames = 0;  // -record: frames written so far
    bool bRecordingStopped = false;
    DXUTVideoPipe videoPipe;              // -record of a video file
    bool bFinalScreenshotFailed = false;  // -screenshot could not be written

    DXUTInputState input;
    // The statistics lines, cached; cleared when what they show changes.
    std::wstring frameStats;
    bool bFrameStatsShowFPS = false;
    std::wstring deviceStats;
    bool bShutDown = false;
};

DXUTState& GetDXUTState();

// Writes "DXUT: <text>" to stderr, shows it in an "Error" box when boxes are on
// and reach a screen, and posts a quit request with the exit code.
void DXUTReportError(const std::string& text, int nExitCode);
