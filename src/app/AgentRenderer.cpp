#include "app/AgentRenderer.h"

#include "app/FlockRun.h"
#include "flock/FlockBuild.h"
#include "flock/FlockState.h"
#include "foundation/DebugDraw.h"
#include "foundation/Vector3.h"
#include "platform/dxut/dxut.h"
#include "render/CameraSetup.h"
#include "render/DebugOverlay.h"
#include "render/FarAgents.h"
#include "render/LoadMesh.h"
#include "render/SafeRelease.h"
#include "render/SmallMesh.h"

#include <algorithm>
#include <new>

bool g_bUseInstancing = true;
bool g_bRebuildInstanceData = true;

namespace {

// Every device object of the agents' drawing, in the one record the draw reads.
AgentResources s_Resources;
// The radius of the sphere round the agent mesh, from its vertices.
float s_fMeshRadius = 0.0f;

// The per-instance arrays; all three exist, for nCapacity agents, or none does.
struct InstanceArrays
{
    D3DXMATRIX* pMatrices = nullptr;
    D3DXCOLOR* pColors = nullptr;
    AgentLook* pLooks = nullptr;
    int nCapacity = 0;
};
InstanceArrays s_Instances;

}  // namespace

// The program's names for the objects, each a field of the records above.
ID3DXEffect*& g_pEffect = s_Resources.pEffect;
IDirect3DVertexDeclaration9*& g_pInstanceDecl = s_Resources.pInstanceDecl;
IDirect3DVertexDeclaration9*& g_pMeshDecl = s_Resources.pMeshDecl;
IDirect3DVertexDeclaration9*& g_pPointDecl = s_Resources.pPointDecl;
IDirect3DVertexBuffer9*& g_pMeshVB = s_Resources.pMeshVB;
IDirect3DIndexBuffer9*& g_pMeshIB = s_Resources.pMeshIB;
IDirect3DTexture9*& g_pMeshTexture = s_Resources.pMeshTexture;
IDirect3DTexture9*& g_pMeshBumpTexture = s_Resources.pMeshBumpTexture;
DWORD& g_dwNumMeshVertices = s_Resources.dwNumMeshVertices;
DWORD& g_dwNumMeshIndices = s_Resources.dwNumMeshIndices;
IDirect3DVertexBuffer9*& g_pInstanceVB = s_Resources.pInstanceVB;
IDirect3DVertexBuffer9*& g_pPointVB = s_Resources.pPointVB;
D3DXMATRIX*& g_InstanceMatrices = s_Instances.pMatrices;
D3DXCOLOR*& g_InstanceColors = s_Instances.pColors;
DWORD g_dwNumMeshFaces = 0;
DWORD g_dwNumSmallMeshFaces = 0;

namespace {

// Whether pVB holds one record of nRecordSize bytes for every agent.
bool HoldsEveryAgent(IDirect3DVertexBuffer9* pVB, UINT nRecordSize)
{
    D3DVERTEXBUFFER_DESC desc;
    return pVB && SUCCEEDED(pVB->GetDesc(&desc)) && desc.Size == static_cast<UINT>(g_nNumAgents) * nRecordSize;
}

bool BuffersFitFlock()
{
    const bool bPointsFit =
        FarAgentsAsPoints() ? HoldsEveryAgent(g_pPointVB, sizeof(PointData)) : g_pPointVB == nullptr;
    return bPointsFit && HoldsEveryAgent(g_pInstanceVB, sizeof(InstanceData));
}

HRESULT FitBuffersToFlock(IDirect3DDevice9* pDevice)
{
    if (BuffersFitFlock())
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

// The arrays as the draw reads them: only when they cover every agent.
AgentInstances CurrentInstances()
{
    AgentInstances instances;
    if (s_Instances.nCapacity < g_nNumAgents)
        return instances;
    instances.pMatrices = s_Instances.pMatrices;
    instances.pColors = s_Instances.pColors;
    instances.pLooks = FarAgentsAsPoints() ? s_Instances.pLooks : nullptr;
    instances.nCount = g_nNumAgents;
    return instances;
}

}  // namespace

HRESULT CreateAgentRenderer(IDirect3DDevice9* pDevice)
{
    HRESULT hr;
    if (FAILED(hr = pDevice->CreateVertexDeclaration(g_InstanceVertexElements, &g_pInstanceDecl)))
        return hr;
    if (FAILED(hr = pDevice->CreateVertexDeclaration(g_PointVertexElements, &g_pPointDecl)))
        return hr;
    return pDevice->CreateVertexDeclaration(g_MeshVertexElements, &g_pMeshDecl);
}

HRESULT ResetAgentRenderer(IDirect3DDevice9* pDevice)
{
    HRESULT hr;
    if (FAILED(hr = LoadMesh(pDevice, L"Data\\Models\\agent.x", g_MeshVertexElements, &g_pMeshVB, &g_pMeshIB,
                             &g_dwNumMeshFaces, &g_dwNumMeshVertices, &g_dwNumMeshIndices)))
        return hr;
    s_fMeshRadius = MeshBoundingRadius(g_pMeshVB, g_dwNumMeshVertices, sizeof(MeshVertex));
    if (FAILED(hr = CreateSmallMeshIndices(pDevice, g_pMeshVB, g_dwNumMeshVertices, sizeof(MeshVertex), g_pMeshIB,
                                           g_dwNumMeshIndices, &s_Resources.pSmallMeshIB,
                                           &s_Resources.dwNumSmallMeshIndices, nullptr)))
        return hr;
    g_dwNumSmallMeshFaces = s_Resources.dwNumSmallMeshIndices / 3;
    if (FAILED(hr = FitAgentRendererToFlock(pDevice)))
        return hr;
    if (FAILED(hr = LoadAgentEffect(pDevice, L"Data\\Shaders\\Instancing.fx", &g_pEffect)))
        return hr;
    if (FAILED(hr = LoadAgentTexture(pDevice, L"Data\\Models\\missile1-color.dds", &g_pMeshTexture)))
        return hr;
    if (FAILED(hr = LoadAgentTexture(pDevice, L"Data\\Models\\missile1-normal.dds", &g_pMeshBumpTexture)))
        return hr;
    return SetAgentAmbient(g_pEffect);
}

void LoseAgentRenderer()
{
    if (g_pEffect)
        g_pEffect->OnLostDevice();
    SafeRelease(g_pEffect);
    SafeRelease(g_pMeshTexture);
    SafeRelease(g_pMeshBumpTexture);
    SafeRelease(g_pMeshVB);
    SafeRelease(g_pMeshIB);
    SafeRelease(s_Resources.pSmallMeshIB);
    SafeRelease(g_pInstanceVB);
    SafeRelease(g_pPointVB);
}

void DestroyAgentRenderer()
{
    SafeRelease(g_pInstanceDecl);
    SafeRelease(g_pMeshDecl);
    SafeRelease(g_pPointDecl);
}

void FreeAgentInstances()
{
    delete[] s_Instances.pMatrices;
    delete[] s_Instances.pColors;
    delete[] s_Instances.pLooks;
    s_Instances = InstanceArrays();
}

void FitAgentInstances(int nAgents)
{
    const int nWanted = std::max(nAgents, 0);
    if (s_Instances.nCapacity == nWanted && s_Instances.pMatrices)
        return;
    FreeAgentInstances();
    const size_t nCount = static_cast<size_t>(nWanted);
    s_Instances.pMatrices = new (std::nothrow) D3DXMATRIX[nCount];
    s_Instances.pColors = new (std::nothrow) D3DXCOLOR[nCount];
    s_Instances.pLooks = new (std::nothrow) AgentLook[nCount];
    if (!s_Instances.pMatrices || !s_Instances.pColors || !s_Instances.pLooks)
    {
        FreeAgentInstances();
        return;
    }
    s_Instances.nCapacity = nWanted;
}

HRESULT FitAgentRendererToFlock(IDirect3DDevice9* pDevice)
{
    FitAgentInstances(g_nNumAgents);
    return FitBuffersToFlock(pDevice);
}

D3DXMATRIX InstanceMatrix(const Vector3& h, const Vector3& p)
{
    const Vector3 vSide = h.Cross(Vector3(0.0f, 1.0f, 0.0f)).Normalized();
    const Vector3 vUp = vSide.Cross(h);
    // One row of the matrix a line.
    // clang-format off
    return D3DXMATRIX(h.x, h.y, h.z, 0.0f,
                      vUp.x, vUp.y, vUp.z, 0.0f,
                      vSide.x, vSide.y, vSide.z, 0.0f,
                      p.x, p.y, p.z, 1.0f);
    // clang-format on
}

AgentFill MakeAgentFill(const FlockState& flock)
{
    AgentFill fill;
    fill.pFlock = &flock;
    fill.lookTest = MakeAgentLookTest(*g_Camera.GetViewMatrix(), *g_Camera.GetProjMatrix(),
                                      DXUTGetBackBufferSurfaceDesc()->Height, s_fMeshRadius, FarAgentsAsPoints());
    for (UINT nIndex = 0; nIndex < 8; ++nIndex)
        fill.colors[nIndex] = g_pDebugDraw->ColorFromIndex(nIndex);
    fill.pMatrices = s_Instances.pMatrices;
    fill.pColors = s_Instances.pColors;
    fill.pLooks = s_Instances.pLooks;
    fill.nCapacity = static_cast<size_t>(s_Instances.nCapacity);
    return fill;
}

void FillAgentRange(void* pFill, size_t nBegin, size_t nEnd)
{
    const AgentFill& fill = *static_cast<const AgentFill*>(pFill);
    nEnd = std::min(nEnd, fill.nCapacity);
    for (size_t i = nBegin; i < nEnd; ++i)
    {
        const uint32_t nAgent = static_cast<uint32_t>(i);
        const D3DXMATRIX& mWorld = fill.pMatrices[i] =
            InstanceMatrix(fill.pFlock->Heading(nAgent), fill.pFlock->Position(nAgent));
        fill.pColors[i] = fill.colors[fill.pFlock->ColorIndexOf(nAgent) & 7];
        fill.pLooks[i] = LookOf(fill.lookTest, D3DXVECTOR3(mWorld._41, mWorld._42, mWorld._43));
    }
}

void SetAgentSceneConstants(const SceneView& view)
{
    if (g_pEffect)
        SetSceneConstants(g_pEffect, view);
}

AgentDrawCount DrawAgentsOfFrame(IDirect3DDevice9* pDevice)
{
    const AgentDrawPath path = g_bUseInstancing ? AgentDrawPath::Instanced : AgentDrawPath::OneByOne;
    return DrawAgents(pDevice, s_Resources, CurrentInstances(), path);
}
