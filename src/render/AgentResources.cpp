/*
 * Describes the agents' vertex layouts to Direct3D and makes the buffers, effect and textures
 * their draws read. The byte offsets in the element tables must match the header's structs,
 * because no check compares the two. The vertex buffers live in the default pool, so they must be
 * released before a device reset and made again after it; the textures are managed and survive
 * one.
 */
#include "render/AgentResources.h"

#include "platform/dxut/dxut.h"

// One element a line, as the declaration lays out the vertex.
// clang-format off
#define MESH_VERTEX_ELEMENTS                                                                      \
    {0, 0, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0},                  \
        {0, 12, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_NORMAL, 0},               \
        {0, 24, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TANGENT, 0},              \
        {0, 36, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_BINORMAL, 0},             \
        {0, 48, D3DDECLTYPE_FLOAT2, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 0}
// clang-format on

const D3DVERTEXELEMENT9 g_MeshVertexElements[] = {
    MESH_VERTEX_ELEMENTS,
    D3DDECL_END(),
};

// Stream 1 starts at TEXCOORD1 because the mesh's own coordinates take TEXCOORD0. The three matrix
// columns sit at bytes 0, 16 and 32 and the colour at 48, which fills the 64-byte record.
const D3DVERTEXELEMENT9 g_InstanceVertexElements[] = {
    MESH_VERTEX_ELEMENTS,
    {1, 0, D3DDECLTYPE_FLOAT4, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 1},
    {1, 16, D3DDECLTYPE_FLOAT4, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 2},
    {1, 32, D3DDECLTYPE_FLOAT4, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 3},
    {1, 48, D3DDECLTYPE_FLOAT4, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_COLOR, 0},
    D3DDECL_END(),
};

const D3DVERTEXELEMENT9 g_PointVertexElements[] = {
    {0, 0, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0},
    {0, 12, D3DDECLTYPE_D3DCOLOR, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_COLOR, 0},
    D3DDECL_END(),
};

HRESULT CreateInstanceBuffer(IDirect3DDevice9* pDevice, int nAgents, IDirect3DVertexBuffer9** ppVB)
{
    *ppVB = nullptr;
    // A discarding lock needs a dynamic buffer, and Direct3D 9 refuses dynamic buffers in the
    // managed pool. For 1000 agents this asks for 64000 bytes.
    return pDevice->CreateVertexBuffer(static_cast<UINT>(nAgents) * sizeof(InstanceData),
                                       D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY, 0, D3DPOOL_DEFAULT, ppVB, nullptr);
}

HRESULT CreatePointBuffer(IDirect3DDevice9* pDevice, int nAgents, IDirect3DVertexBuffer9** ppVB)
{
    *ppVB = nullptr;
    return pDevice->CreateVertexBuffer(static_cast<UINT>(nAgents) * sizeof(PointData),
                                       D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY, 0, D3DPOOL_DEFAULT, ppVB, nullptr);
}

HRESULT LoadAgentEffect(IDirect3DDevice9* pDevice, LPCWSTR szName, ID3DXEffect** ppEffect)
{
    WCHAR szPath[MAX_PATH];
    HRESULT hr = DXUTFindDXSDKMediaFileCch(szPath, MAX_PATH, szName);
    if (FAILED(hr))
        return hr;
    // No error buffer is passed, so a compile error shows only as a failed HRESULT.
    return D3DXCreateEffectFromFileW(pDevice, szPath, nullptr, nullptr, D3DXSHADER_NO_PRESHADER, nullptr, ppEffect,
                                     nullptr);
}

HRESULT LoadAgentTexture(IDirect3DDevice9* pDevice, LPCWSTR szName, IDirect3DTexture9** ppTexture)
{
    WCHAR szPath[MAX_PATH];
    HRESULT hr = DXUTFindDXSDKMediaFileCch(szPath, MAX_PATH, szName);
    if (FAILED(hr))
        return hr;
    // The default level count builds the full mipmap chain, and the unknown format keeps the
    // file's own.
    return D3DXCreateTextureFromFileExW(pDevice, szPath, D3DX_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT, 0, D3DFMT_UNKNOWN,
                                        D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0, nullptr, nullptr, ppTexture);
}

HRESULT SetAgentAmbient(ID3DXEffect* pEffect)
{
    const FLOAT ambient[4] = {0.15f, 0.15f, 0.15f, 0.0f};
    return pEffect->SetValue("g_MaterialAmbientColor", ambient, sizeof(ambient));
}
