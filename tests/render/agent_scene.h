// The agents drawn as the program draws them, from its own media: the mesh
// through LoadMesh, the colour and normal maps, Instancing.fx and both vertex
// declarations, with the camera and light set as every frame sets them.
#pragma once

#include "platform/d3dx9/d3dx9.h"

#include <vector>

struct Agent
{
    D3DXMATRIX world;
    D3DXCOLOR colour;
};

class AgentScene
{
public:
    AgentScene() = default;
    ~AgentScene() { Release(); }
    AgentScene(const AgentScene&) = delete;
    AgentScene& operator=(const AgentScene&) = delete;

    // Loads everything; the failing step's code otherwise.
    HRESULT Create(IDirect3DDevice9* pDevice, UINT nMaxAgents);
    void Release();

    // The per-frame parameters: view-projection, its light direction, the
    // inverse view.
    void SetCamera(const D3DXMATRIX& view, const D3DXMATRIX& projection);
    // One draw call per pass for all agents, through the two-stream declaration.
    void DrawInstanced(const std::vector<Agent>& agents);
    // One draw call per pass per agent, with g_mWorld and g_MaterialDiffuseColor.
    void DrawOneByOne(const std::vector<Agent>& agents);

private:
    void SetMaterial();
    void DrawPasses();

    IDirect3DDevice9* m_pDevice = nullptr;
    ID3DXEffect* m_pEffect = nullptr;
    IDirect3DVertexBuffer9* m_pMeshVB = nullptr;
    IDirect3DIndexBuffer9* m_pMeshIB = nullptr;
    IDirect3DVertexBuffer9* m_pInstanceVB = nullptr;
    IDirect3DVertexDeclaration9* m_pMeshDecl = nullptr;
    IDirect3DVertexDeclaration9* m_pInstanceDecl = nullptr;
    IDirect3DTexture9* m_pColourMap = nullptr;
    IDirect3DTexture9* m_pNormalMap = nullptr;
    DWORD m_dwFaces = 0, m_dwVertices = 0, m_dwIndices = 0;
    UINT m_nMaxAgents = 0;
};

// The program's light direction before it is carried through the view-projection.
extern const D3DXVECTOR3 g_vTestLightDirection;
