#include "app/DeviceCallbacks.h"

#include "app/FrameUpdate.h"
#include "app/Panel.h"
#include "app/Startup.h"
#include "flock/FlockBuild.h"
#include "foundation/DebugDraw.h"
#include "platform/win32/crt_random.h"
#include "render/AgentResources.h"
#include "render/CameraSetup.h"
#include "render/DebugOverlay.h"
#include "render/FarAgents.h"
#include "render/LoadMesh.h"
#include "render/SafeRelease.h"
#include "render/SkyBox.h"

bool g_bUseInstancing = true;

ID3DXFont* g_pFont = nullptr;
ID3DXSprite* g_pTextSprite = nullptr;
ID3DXEffect* g_pEffect = nullptr;
IDirect3DVertexDeclaration9* g_pInstanceDecl = nullptr;
IDirect3DVertexDeclaration9* g_pMeshDecl = nullptr;
IDirect3DVertexBuffer9* g_pMeshVB = nullptr;
IDirect3DIndexBuffer9* g_pMeshIB = nullptr;
IDirect3DTexture9* g_pMeshTexture = nullptr;
IDirect3DTexture9* g_pMeshBumpTexture = nullptr;
DWORD g_dwNumMeshVertices = 0;
DWORD g_dwNumMeshIndices = 0;
DWORD g_dwNumMeshFaces = 0;
IDirect3DVertexDeclaration9* g_pPointDecl = nullptr;
float g_fMeshRadius = 0.0f;

namespace {

// The seed of the shared generator after every reset, so that a run repeats.
constexpr unsigned int kResetSeed = 1425236;

// Whether pVB holds one record of nRecordSize bytes for every agent.
bool HoldsEveryAgent(IDirect3DVertexBuffer9* pVB, UINT nRecordSize)
{
    D3DVERTEXBUFFER_DESC desc;
    return pVB && SUCCEEDED(pVB->GetDesc(&desc)) && desc.Size == static_cast<UINT>(g_nNumAgents) * nRecordSize;
}

bool AgentBuffersFitFlock()
{
    const bool bPointsFit =
        FarAgentsAsPoints() ? HoldsEveryAgent(g_pPointVB, sizeof(PointData)) : g_pPointVB == nullptr;
    return bPointsFit && HoldsEveryAgent(g_pInstanceVB, sizeof(InstanceData));
}

}  // namespace

HRESULT FitAgentBuffers(IDirect3DDevice9* pDevice)
{
    if (AgentBuffersFitFlock())
        return S_OK;
    SafeRelease(g_pInstanceVB);
    SafeRelease(g_pPointVB);
    HRESULT hr = CreateInstanceBuffer(pDevice, g_nNumAgents, &g_pInstanceVB);
    if (SUCCEEDED(hr) && FarAgentsAsPoints())
        hr = CreatePointBuffer(pDevice, g_nNumAgents, &g_pPointVB);
    if (FAILED(hr))
        SafeRelease(g_pInstanceVB);
    return hr;
}

AgentResources CurrentAgentResources()
{
    AgentResources resources;
    resources.pEffect = g_pEffect;
    resources.pInstanceDecl = g_pInstanceDecl;
    resources.pMeshDecl = g_pMeshDecl;
    resources.pMeshVB = g_pMeshVB;
    resources.pMeshIB = g_pMeshIB;
    resources.pInstanceVB = g_pInstanceVB;
    resources.pPointDecl = g_pPointDecl;
    resources.pPointVB = g_pPointVB;
    resources.pMeshTexture = g_pMeshTexture;
    resources.pMeshBumpTexture = g_pMeshBumpTexture;
    resources.dwNumMeshVertices = g_dwNumMeshVertices;
    resources.dwNumMeshIndices = g_dwNumMeshIndices;
    return resources;
}

bool CALLBACK IsDeviceAcceptable(D3DCAPS9* pCaps, D3DFORMAT, D3DFORMAT, bool, void*)
{
    return pCaps->VertexShaderVersion >= D3DVS_VERSION(2, 0) && pCaps->PixelShaderVersion >= D3DPS_VERSION(2, 0);
}

bool CALLBACK ModifyDeviceSettings(DXUTDeviceSettings* pDeviceSettings, const D3DCAPS9* pCaps, void*)
{
    const bool bHardwareVertexProcessing =
        (pCaps->DevCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT) && pCaps->VertexShaderVersion >= D3DVS_VERSION(1, 1);
    pDeviceSettings->BehaviorFlags =
        bHardwareVertexProcessing ? D3DCREATE_HARDWARE_VERTEXPROCESSING : D3DCREATE_SOFTWARE_VERTEXPROCESSING;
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
    if (FAILED(hr = pd3dDevice->CreateVertexDeclaration(g_InstanceVertexElements, &g_pInstanceDecl)))
        return hr;
    if (FAILED(hr = pd3dDevice->CreateVertexDeclaration(g_PointVertexElements, &g_pPointDecl)))
        return hr;
    return pd3dDevice->CreateVertexDeclaration(g_MeshVertexElements, &g_pMeshDecl);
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
    SetCameraProjection(static_cast<float>(nWidth) / static_cast<float>(nHeight));
    g_HUD.SetLocation(static_cast<int>(nWidth) - 300, 0);
    g_HUD.SetSize(170, 300);

    if (FAILED(hr = LoadMesh(pd3dDevice, L"Data\\Models\\agent.x", g_MeshVertexElements, &g_pMeshVB, &g_pMeshIB,
                             &g_dwNumMeshFaces, &g_dwNumMeshVertices, &g_dwNumMeshIndices)))
        return hr;
    g_fMeshRadius = MeshBoundingRadius(g_pMeshVB, g_dwNumMeshVertices, sizeof(MeshVertex));
    if (FAILED(hr = FitAgentBuffers(pd3dDevice)))
        return hr;
    if (FAILED(hr = LoadAgentEffect(pd3dDevice, L"Data\\Shaders\\Instancing.fx", &g_pEffect)))
        return hr;
    if (FAILED(hr = LoadAgentTexture(pd3dDevice, L"Data\\Models\\missile1-color.dds", &g_pMeshTexture)))
        return hr;
    if (FAILED(hr = LoadAgentTexture(pd3dDevice, L"Data\\Models\\missile1-normal.dds", &g_pMeshBumpTexture)))
        return hr;
    if (FAILED(hr = SetAgentAmbient(g_pEffect)))
        return hr;

    ApplyCameraMode();
    if (FAILED(hr = g_SkyBox->OnResetDevice(pd3dDevice)))
        return hr;
    crt_srand(kResetSeed);
    return S_OK;
}

void CALLBACK OnLostDevice(void*)
{
    g_DialogResourceManager.OnLostDevice();
    if (g_pFont)
        g_pFont->OnLostDevice();
    if (g_pEffect)
        g_pEffect->OnLostDevice();
    SafeRelease(g_pTextSprite);
    SafeRelease(g_pEffect);
    SafeRelease(g_pMeshTexture);
    SafeRelease(g_pMeshBumpTexture);
    SafeRelease(g_pMeshVB);
    SafeRelease(g_pMeshIB);
    SafeRelease(g_pInstanceVB);
    SafeRelease(g_pPointVB);
    if (g_pDebugDraw)
        g_pDebugDraw->ReleaseDeviceObjects();
    if (g_SkyBox)
        g_SkyBox->OnLostDevice();
}

void CALLBACK OnDestroyDevice(void*)
{
    g_DialogResourceManager.OnDestroyDevice();
    SafeRelease(g_pInstanceDecl);
    SafeRelease(g_pMeshDecl);
    SafeRelease(g_pPointDecl);
    SafeRelease(g_pFont);
}
