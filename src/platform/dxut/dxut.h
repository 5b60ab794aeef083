// The framework that hosts the program: it owns the window, the Direct3D 9
// device, the message loop and the timer, and calls the program back through
// the callbacks registered here. Include this one header.
//
// Order of use (all on one thread): register the callbacks, DXUTInit,
// DXUTCreateWindow, DXUTCreateDevice, DXUTSetExitHook, DXUTMainLoop, then return
// DXUTGetExitCode from WinMain. At process exit the framework runs the
// device-lost and device-destroyed callbacks, then the exit hook.
#pragma once

#include "platform/d3d9/d3d9.h"
#include "platform/dxut/dxut_errors.h"
#include "platform/dxut/dxut_media_search.h"
#include "platform/win32/message_box.h"
#include "platform/win32/quit_request.h"
#include "platform/win32/virtual_keys.h"
#include "platform/win32/win32_handles.h"
#include "platform/win32/win32_types.h"
#include "platform/win32/win_main.h"
#include "platform/win32/window_messages.h"
#include "platform/win32/window_text.h"
#include "platform/win32/wsprintf.h"

#include <string>

constexpr UINT D3DADAPTER_DEFAULT = 0;

// What a device is created with; ModifyDeviceSettings may change it in place.
struct DXUTDeviceSettings
{
    UINT AdapterOrdinal;
    D3DDEVTYPE DeviceType;
    D3DFORMAT AdapterFormat;
    DWORD BehaviorFlags;
    D3DPRESENT_PARAMETERS pp;
};

// ---- Callbacks; every one gets back the user context it was registered with.
typedef bool(CALLBACK* LPDXUTCALLBACKISDEVICEACCEPTABLE)(D3DCAPS9* pCaps, D3DFORMAT AdapterFormat,
                                                         D3DFORMAT BackBufferFormat, bool bWindowed,
                                                         void* pUserContext);
typedef bool(CALLBACK* LPDXUTCALLBACKMODIFYDEVICESETTINGS)(DXUTDeviceSettings* pDeviceSettings, const D3DCAPS9* pCaps,
                                                           void* pUserContext);
typedef HRESULT(CALLBACK* LPDXUTCALLBACKDEVICECREATED)(IDirect3DDevice9* pd3dDevice,
                                                       const D3DSURFACE_DESC* pBackBufferSurfaceDesc,
                                                       void* pUserContext);
typedef HRESULT(CALLBACK* LPDXUTCALLBACKDEVICERESET)(IDirect3DDevice9* pd3dDevice,
                                                     const D3DSURFACE_DESC* pBackBufferSurfaceDesc, void* pUserContext);
typedef void(CALLBACK* LPDXUTCALLBACKDEVICELOST)(void* pUserContext);
typedef void(CALLBACK* LPDXUTCALLBACKDEVICEDESTROYED)(void* pUserContext);
typedef void(CALLBACK* LPDXUTCALLBACKFRAMEMOVE)(IDirect3DDevice9* pd3dDevice, double fTime, float fElapsedTime,
                                                void* pUserContext);
typedef void(CALLBACK* LPDXUTCALLBACKFRAMERENDER)(IDirect3DDevice9* pd3dDevice, double fTime, float fElapsedTime,
                                                  void* pUserContext);
// Setting *pbNoFurtherProcessing tells the framework to do nothing more with the
// message: neither the keyboard callback nor the default hot keys see it.
typedef LRESULT(CALLBACK* LPDXUTCALLBACKMSGPROC)(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam,
                                                 bool* pbNoFurtherProcessing, void* pUserContext);
typedef void(CALLBACK* LPDXUTCALLBACKKEYBOARD)(UINT nChar, bool bKeyDown, bool bAltDown, void* pUserContext);
typedef void (*LPDXUTCALLBACKEXIT)();

void DXUTSetCallbackDeviceCreated(LPDXUTCALLBACKDEVICECREATED pCallback, void* pUserContext = nullptr);
void DXUTSetCallbackDeviceReset(LPDXUTCALLBACKDEVICERESET pCallback, void* pUserContext = nullptr);
void DXUTSetCallbackDeviceLost(LPDXUTCALLBACKDEVICELOST pCallback, void* pUserContext = nullptr);
void DXUTSetCallbackDeviceDestroyed(LPDXUTCALLBACKDEVICEDESTROYED pCallback, void* pUserContext = nullptr);
void DXUTSetCallbackFrameMove(LPDXUTCALLBACKFRAMEMOVE pCallback, void* pUserContext = nullptr);
void DXUTSetCallbackFrameRender(LPDXUTCALLBACKFRAMERENDER pCallback, void* pUserContext = nullptr);
void DXUTSetCallbackMsgProc(LPDXUTCALLBACKMSGPROC pCallback, void* pUserContext = nullptr);
void DXUTSetCallbackKeyboard(LPDXUTCALLBACKKEYBOARD pCallback, void* pUserContext = nullptr);

// The exit hook runs once at process exit, after the framework's shutdown has
// run the device-lost and device-destroyed callbacks, and before the program's
// static objects constructed before WinMain are destroyed.
void DXUTSetExitHook(LPDXUTCALLBACKEXIT pExitHook);

// ---- Lifecycle
// With bParseCommandLine the framework's options are read (-help lists them).
// A bad option is reported and ends the run with a non-zero exit code.
HRESULT DXUTInit(bool bParseCommandLine = true, bool bHandleDefaultHotkeys = true, bool bShowMsgBoxOnError = true,
                 bool bHandleAltEnter = true);
// While a quit request is pending these two create nothing and return E_FAIL.
HRESULT DXUTCreateWindow(LPCWSTR strWindowTitle = L"Direct3D Window", HINSTANCE hInstance = nullptr,
                         HICON hIcon = nullptr, HMENU hMenu = nullptr, int x = CW_USEDEFAULT, int y = CW_USEDEFAULT);
// Width or height 0 takes 640 x 480. The options -width, -height, -windowed and
// -fullscreen override what the program asks.
// Whether this run draws without a window of the desktop (-headless).
bool DXUTIsHeadless();
// Where the window lies on the desktop and the size of its picture, while it
// is a window of the desktop (not headless, not full screen); false otherwise.
bool DXUTGetWindowPlacement(int* pX, int* pY, int* pWidth, int* pHeight);
// A window's place (CW_USEDEFAULT for the desktop's choice) and picture size
// made fit the screen it opens on, by SDL's bounds of the desktop's screens:
// the size no larger than the screen's usable part, the top-left corner in that
// part with enough of the window shown to drag it by its title bar (see
// DXUTFitWindowToScreens). Starts SDL's video when it has not started; false,
// and the values left as they were, where no screen is known or headless.
bool DXUTFitWindowToScreen(int* pX, int* pY, int* pWidth, int* pHeight);

HRESULT DXUTCreateDevice(UINT AdapterOrdinal = D3DADAPTER_DEFAULT, bool bWindowed = true, int nSuggestedWidth = 0,
                         int nSuggestedHeight = 0,
                         LPDXUTCALLBACKISDEVICEACCEPTABLE pCallbackIsDeviceAcceptable = nullptr,
                         LPDXUTCALLBACKMODIFYDEVICESETTINGS pCallbackModifyDeviceSettings = nullptr,
                         void* pUserContext = nullptr);
// Returns when the window closes or a quit request arrives; at once if no
// device exists. Then writes the -screenshot picture: E_FAIL when it could not.
HRESULT DXUTMainLoop(HACCEL hAccel = nullptr);
// 0 after a normal close; otherwise the code of the quit request that ended
// the run (framework errors post 1, a bad command line 2), or 1 after a normal
// close whose -screenshot picture could not be written.
int DXUTGetExitCode();

// ---- Control
void DXUTSetCursorSettings(bool bShowCursorWhenFullScreen, bool bClipCursorWhenFullScreen);
// Switches between windowed and full-screen mode: a device reset.
HRESULT DXUTToggleFullScreen();
// Paused time stands still: frames report an elapsed time of 0. Paused
// rendering skips the frame callbacks and the present.
void DXUTPause(bool bPauseTime, bool bPauseRendering);
// Writes the back buffer as the frame has drawn it so far to a new file of the
// name, as PNG: a name that anything already has (a file, a link, even one that
// names nothing) is never written to. E_FAIL, after a line on stderr naming the
// file and the reason, when it cannot be written; the reason (e.g.
// "veloran.png.saving-k3XhQ2: cannot write: No space left on device") also
// goes to pReason when given. No part of a file that failed is left.
HRESULT DXUTSnapD3D9Screenshot(LPCWSTR szFileName, std::wstring* pReason = nullptr);

// ---- Queries
HWND DXUTGetHWND();
// The device; null before it is created and after it is destroyed.
IDirect3DDevice9* DXUTGetD3D9Device();
const D3DSURFACE_DESC* DXUTGetBackBufferSurfaceDesc();
bool DXUTIsTimePaused();
// The frame's elapsed time as if time were not paused: the constant frame time
// under -constantframetime, the measured time otherwise. For what moves on
// while the time of the scene stands still.
float DXUTGetRealElapsedTime();
// Whether the key of the virtual-key code is held now.
bool DXUTIsKeyDown(BYTE vKey);
// One line each, valid until the next call: frames per second (with bShowFPS),
// back-buffer size and formats; the device type, vertex processing and device.
LPCWSTR DXUTGetFrameStats(bool bShowFPS = false);
LPCWSTR DXUTGetDeviceStats();
