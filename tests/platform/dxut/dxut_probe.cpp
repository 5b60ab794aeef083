// A small program hosted by the framework for the end-to-end tests. It prints
// one line per callback and message it receives, clears the back buffer to red
// above and blue below the middle, and holds one device object of each
// lifetime. Environment variables make it misbehave on purpose:
//   PROBE_QUIT_BEFORE_WINDOW  posts a quit request with -1 before DXUTCreateWindow
//   PROBE_QUIT_AT_FRAME=N     posts a quit request with -1 in frame N
//   PROBE_FAIL_RESET          the device-reset callback fails (media not found)
//   PROBE_STOP_KEYS           the message callback sets the stop flag on keys
//   PROBE_LEAK                the device-lost callback keeps its default-pool buffer
//   PROBE_FLOOD_AT_FRAME=N    frame N fills SDL's event queue, then closes the window
//   PROBE_FRAME_MILLISECONDS=N  every frame move takes N milliseconds
#include "platform/dxut/dxut.h"
#include "platform/dxut/dxut_window.h"
#include "platform/win32/wide_text.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

IDirect3DVertexBuffer9* g_pDefaultBuffer = nullptr;  // reset to lost
IDirect3DVertexBuffer9* g_pManagedBuffer = nullptr;  // created to destroyed
int g_nFrame = 0;

bool HasEnv(const char* pName)
{
    return std::getenv(pName) != nullptr;
}

// Prints after every callback has finished with it, so the tests can check
// that the exit hook ran before the statics of the program went.
struct StaticsWitness
{
    ~StaticsWitness() { std::printf("statics destroyed\n"); }
} g_StaticsWitness;

void Release(IDirect3DVertexBuffer9** ppBuffer)
{
    if (*ppBuffer)
    {
        (*ppBuffer)->Release();
        *ppBuffer = nullptr;
    }
}

bool CALLBACK IsDeviceAcceptable(D3DCAPS9* pCaps, D3DFORMAT, D3DFORMAT, bool bWindowed, void*)
{
    std::printf("acceptable vs %u windowed %d\n", D3DSHADER_VERSION_MAJOR(pCaps->VertexShaderVersion), bWindowed);
    return pCaps->VertexShaderVersion >= D3DVS_VERSION(2, 0);
}

bool CALLBACK ModifyDeviceSettings(DXUTDeviceSettings* pSettings, const D3DCAPS9*, void*)
{
    pSettings->pp.AutoDepthStencilFormat = D3DFMT_D16;
    return true;
}

HRESULT CALLBACK OnCreateDevice(IDirect3DDevice9* pDevice, const D3DSURFACE_DESC* pDesc, void*)
{
    std::printf("created %ux%u\n", pDesc->Width, pDesc->Height);
    return pDevice->CreateVertexBuffer(64, 0, 0, D3DPOOL_MANAGED, &g_pManagedBuffer, nullptr);
}

HRESULT CALLBACK OnResetDevice(IDirect3DDevice9* pDevice, const D3DSURFACE_DESC* pDesc, void*)
{
    std::printf("reset %ux%u\n", pDesc->Width, pDesc->Height);
    std::printf("device %s\n", Utf8FromWide(DXUTGetDeviceStats()).c_str());
    const HRESULT hr =
        pDevice->CreateVertexBuffer(64, D3DUSAGE_WRITEONLY, 0, D3DPOOL_DEFAULT, &g_pDefaultBuffer, nullptr);
    if (FAILED(hr))
        return hr;
    return HasEnv("PROBE_FAIL_RESET") ? DXUTERR_MEDIANOTFOUND : S_OK;
}

void CALLBACK OnLostDevice(void*)
{
    std::printf("lost\n");
    if (!HasEnv("PROBE_LEAK"))
        Release(&g_pDefaultBuffer);
}

void CALLBACK OnDestroyDevice(void*)
{
    std::printf("destroyed\n");
    Release(&g_pManagedBuffer);
}

// What a long frame leaves behind when the mouse moved all through it and the
// window was closed at its end: a queue full to the brim, then a close request
// that finds no room in it.
void FloodEventQueueThenClose()
{
    SDL_Event filler = {};
    filler.type = SDL_USEREVENT;
    while (SDL_PushEvent(&filler) > 0)
        ;
    SDL_Event close = {};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    close.window.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
    SDL_PushEvent(&close);
}

void CALLBACK OnFrameMove(IDirect3DDevice9*, double fTime, float fElapsedTime, void*)
{
    ++g_nFrame;
    std::printf("move %d t=%.4f dt=%.4f paused=%d\n", g_nFrame, fTime, fElapsedTime, DXUTIsTimePaused());
    // The size the frame will be presented to, whenever it changes.
    static UINT s_nPresentWidth = 0, s_nPresentHeight = 0;
    UINT nWidth = 0, nHeight = 0;
    DXUTGetPresentSize(&nWidth, &nHeight);
    if (nWidth != s_nPresentWidth || nHeight != s_nPresentHeight)
        std::printf("present %ux%u\n", nWidth, nHeight);
    s_nPresentWidth = nWidth;
    s_nPresentHeight = nHeight;
    if (g_nFrame == 1)
        std::printf("stats %s\n", Utf8FromWide(DXUTGetFrameStats(true)).c_str());
    const char* pQuitFrame = std::getenv("PROBE_QUIT_AT_FRAME");
    if (pQuitFrame && std::atoi(pQuitFrame) == g_nFrame)
        PostQuitMessage(-1);
    if (const char* pFrameMilliseconds = std::getenv("PROBE_FRAME_MILLISECONDS"))
        std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(pFrameMilliseconds)));
    const char* pFloodFrame = std::getenv("PROBE_FLOOD_AT_FRAME");
    if (pFloodFrame && std::atoi(pFloodFrame) == g_nFrame)
        FloodEventQueueThenClose();
}

void CALLBACK OnFrameRender(IDirect3DDevice9* pDevice, double, float, void*)
{
    std::printf("render %d\n", g_nFrame);
    const D3DSURFACE_DESC* pDesc = DXUTGetBackBufferSurfaceDesc();
    const LONG nWidth = static_cast<LONG>(pDesc->Width);
    const LONG nHalf = static_cast<LONG>(pDesc->Height / 2);
    const D3DRECT top = {0, 0, nWidth, nHalf};
    const D3DRECT bottom = {0, nHalf, nWidth, static_cast<LONG>(pDesc->Height)};
    pDevice->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
    pDevice->Clear(1, &top, D3DCLEAR_TARGET, D3DCOLOR_XRGB(255, 0, 0), 1.0f, 0);
    pDevice->Clear(1, &bottom, D3DCLEAR_TARGET, D3DCOLOR_XRGB(0, 0, 255), 1.0f, 0);
    if (SUCCEEDED(pDevice->BeginScene()))
        pDevice->EndScene();
}

const char* MessageName(UINT uMsg)
{
    switch (uMsg)
    {
    case WM_KEYDOWN: return "WM_KEYDOWN";
    case WM_KEYUP: return "WM_KEYUP";
    case WM_SYSKEYDOWN: return "WM_SYSKEYDOWN";
    case WM_SYSKEYUP: return "WM_SYSKEYUP";
    case WM_LBUTTONDOWN: return "WM_LBUTTONDOWN";
    case WM_LBUTTONUP: return "WM_LBUTTONUP";
    case WM_RBUTTONDOWN: return "WM_RBUTTONDOWN";
    case WM_RBUTTONUP: return "WM_RBUTTONUP";
    case WM_MOUSEMOVE: return "WM_MOUSEMOVE";
    case WM_MOUSEWHEEL: return "WM_MOUSEWHEEL";
    case WM_SIZE: return "WM_SIZE";
    case WM_CLOSE: return "WM_CLOSE";
    default: return nullptr;
    }
}

LRESULT CALLBACK MsgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam, bool* pbNoFurtherProcessing, void*)
{
    const char* pName = MessageName(uMsg);
    if (!pName)
        return 0;
    const bool bKey = uMsg == WM_KEYDOWN || uMsg == WM_KEYUP || uMsg == WM_SYSKEYDOWN || uMsg == WM_SYSKEYUP;
    if (bKey)
        std::printf("msg %s 0x%02X\n", pName, static_cast<unsigned>(wParam));
    else if (uMsg == WM_CLOSE)
        std::printf("msg %s\n", pName);
    else
        std::printf("msg %s %d %d wparam=0x%X window=%d\n", pName, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam),
                    static_cast<unsigned>(wParam), hWnd == DXUTGetHWND() && hWnd != nullptr);
    if (bKey && HasEnv("PROBE_STOP_KEYS"))
        *pbNoFurtherProcessing = true;
    return 0;
}

void CALLBACK KeyboardProc(UINT nChar, bool bKeyDown, bool bAltDown, void*)
{
    std::printf("key 0x%02X %s alt=%d\n", nChar, bKeyDown ? "down" : "up", bAltDown);
}

void OnExit()
{
    std::printf("exit hook\n");
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    DXUTSetCallbackDeviceCreated(OnCreateDevice);
    DXUTSetCallbackDeviceReset(OnResetDevice);
    DXUTSetCallbackDeviceLost(OnLostDevice);
    DXUTSetCallbackDeviceDestroyed(OnDestroyDevice);
    DXUTSetCallbackMsgProc(MsgProc);
    DXUTSetCallbackKeyboard(KeyboardProc);
    DXUTSetCallbackFrameRender(OnFrameRender);
    DXUTSetCallbackFrameMove(OnFrameMove);
    DXUTSetCursorSettings(true, true);
    if (HasEnv("PROBE_QUIT_BEFORE_WINDOW"))
        PostQuitMessage(-1);
    DXUTInit(true, true, true, true);
    DXUTCreateWindow(L"DXUT Probe");
    DXUTCreateDevice(D3DADAPTER_DEFAULT, true, 1024, 768, IsDeviceAcceptable, ModifyDeviceSettings);
    DXUTSetExitHook(OnExit);
    DXUTMainLoop();
    return DXUTGetExitCode();
}
