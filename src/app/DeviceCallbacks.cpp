/*
 * Answers the framework's callbacks across a Direct3D 9 device's life. Acceptance and
 * configuration come first, then creation, then pairs of reset and loss, and finally destruction.
 * Creation and reset stop at the first failure and hand its HRESULT back, so later owners are then
 * not called. The font outlives a loss and is only notified of it, while the text sprite is made
 * anew at each reset.
 */
#include "app/DeviceCallbacks.h"

#include "app/AgentRenderer.h"
#include "app/CameraControl.h"
#include "app/FlockRun.h"
#include "app/Panel.h"
#include "app/Startup.h"
#include "foundation/DebugDraw.h"
#include "render/CameraSetup.h"
#include "render/DebugOverlay.h"
#include "render/MetricsPlot.h"
#include "render/SafeRelease.h"
#include "render/SkyBox.h"

ID3DXFont* g_pFont = nullptr;
ID3DXSprite* g_pTextSprite = nullptr;

bool CALLBACK IsDeviceAcceptable(D3DCAPS9* pCaps, D3DFORMAT, D3DFORMAT, bool, void*)
{
    // The version macros keep the major number above the minor, so plain comparison orders them. A
    // 2.0 device passes here but draws its agents without instancing.
    return pCaps->VertexShaderVersion >= D3DVS_VERSION(2, 0) && pCaps->PixelShaderVersion >= D3DPS_VERSION(2, 0);
}

bool CALLBACK ModifyDeviceSettings(DXUTDeviceSettings* pDeviceSettings, const D3DCAPS9* pCaps, void*)
{
    const bool bHardwareVertexProcessing =
        (pCaps->DevCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT) && pCaps->VertexShaderVersion >= D3DVS_VERSION(1, 1);
    // Assigns rather than adds, which drops any behaviour flags the framework had proposed.
    pDeviceSettings->BehaviorFlags =
        bHardwareVertexProcessing ? D3DCREATE_HARDWARE_VERTEXPROCESSING : D3DCREATE_SOFTWARE_VERTEXPROCESSING;
    // Direct3D 9 allows a pure device only together with hardware vertex processing.
    if (bHardwareVertexProcessing && (pCaps->DevCaps & D3DDEVCAPS_PUREDEVICE))
        pDeviceSettings->BehaviorFlags |= D3DCREATE_PUREDEVICE;
    pDeviceSettings->pp.AutoDepthStencilFormat = D3DFMT_D16;
    // Once a device without vertex shader 3.0 has been considered, agents are
    // drawn one by one for the rest of the run.
    if (pCaps->VertexShaderVersion < D3DVS_VERSION(3, 0))
        g_bUseInstancing = false;
    return true;
}

HRESULT CALLBACK OnCreateDevice(IDirect3DDevice9* pd3dDevice, const D3DSURFACE_DESC*, void*)
{
    HRESULT hr = g_DialogResourceManager.OnCreateDevice(pd3dDevice);
    if (FAILED(hr))
        return hr;
    hr = D3DXCreateFontW(pd3dDevice, 15, 0, FW_BOLD, 1, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, DEFAULT_QUALITY,
                         DEFAULT_PITCH | FF_DONTCARE, L"Arial", &g_pFont);
    if (FAILED(hr))
        return hr;
    return CreateAgentRenderer(pd3dDevice);
}

HRESULT CALLBACK OnResetDevice(IDirect3DDevice9* pd3dDevice, const D3DSURFACE_DESC* pBackBufferSurfaceDesc, void*)
{
    HRESULT hr = g_DialogResourceManager.OnResetDevice();
    if (FAILED(hr))
        return hr;
    if (g_pFont && FAILED(hr = g_pFont->OnResetDevice()))
        return hr;
    if (FAILED(hr = D3DXCreateSprite(pd3dDevice, &g_pTextSprite)))
        return hr;

    const UINT nWidth = pBackBufferSurfaceDesc->Width, nHeight = pBackBufferSurfaceDesc->Height;
    // Converted before dividing: 1280 by 720 gives about 1.78, where integers would give 1. The
    // following camera's framing reads this projection and the panel's left edge.
    SetCameraProjection(static_cast<float>(nWidth) / static_cast<float>(nHeight));
    PlacePanel(static_cast<int>(nWidth), static_cast<int>(nHeight));

    if (FAILED(hr = ResetAgentRenderer(pd3dDevice)))
        return hr;

    ResetCameraView();
    if (FAILED(hr = g_SkyBox->OnResetDevice(pd3dDevice)))
        return hr;
    // Comes last, so nothing drawn from the generator earlier in the reset shifts the steps'
    // draws.
    RestartStepDraws();
    return S_OK;
}

void CALLBACK OnLostDevice(void*)
{
    g_DialogResourceManager.OnLostDevice();
    if (g_pFont)
        g_pFont->OnLostDevice();
    // The next reset overwrites this pointer, so a sprite kept here would leak.
    SafeRelease(g_pTextSprite);
    LoseAgentRenderer();
    ReleaseDebugOverlay();
    ReleaseMetricsPlot();
    if (g_SkyBox)
        g_SkyBox->OnLostDevice();
}

void CALLBACK OnDestroyDevice(void*)
{
    g_DialogResourceManager.OnDestroyDevice();
    DestroyAgentRenderer();
    SafeRelease(g_pFont);
}
