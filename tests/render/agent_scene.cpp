#include "agent_scene.h"

#include "gl_device_fixture.h"
#include "render/LoadMesh.h"
#include "render/SafeRelease.h"
#include "render/SceneView.h"

HRESULT AgentScene::Create(IDirect3DDevice9* pDevice, UINT nMaxAgents)
{
    m_pDevice = pDevice;
    m_nMaxAgents = nMaxAgents;
    AgentResources& r = m_Resources;
    DWORD dwFaces = 0;
    HRESULT hr;
    if (FAILED(hr = LoadMesh(pDevice, DataPath("Models/agent.x").c_str(), g_MeshVertexElements, &r.pMeshVB, &r.pMeshIB,
                             &dwFaces, &r.dwNumMeshVertices, &r.dwNumMeshIndices)) ||
        FAILED(hr = LoadAgentEffect(pDevice, DataPath("Shaders/Instancing.fx").c_str(), &r.pEffect)) ||
        FAILED(hr = LoadAgentTexture(pDevice, DataPath("Models/missile1-color.dds").c_str(), &r.pMeshTexture)) ||
        FAILED(hr = LoadAgentTexture(pDevice, DataPath("Models/missile1-normal.dds").c_str(), &r.pMeshBumpTexture)) ||
        FAILED(hr = pDevice->CreateVertexDeclaration(g_MeshVertexElements, &r.pMeshDecl)) ||
        FAILED(hr = pDevice->CreateVertexDeclaration(g_InstanceVertexElements, &r.pInstanceDecl)) ||
        FAILED(hr = CreateInstanceBuffer(pDevice, static_cast<int>(nMaxAgents), &r.pInstanceVB)))
        return hr;
    return SetAgentAmbient(r.pEffect);
}

void AgentScene::Release()
{
    AgentResources& r = m_Resources;
    SafeRelease(r.pEffect);
    SafeRelease(r.pMeshVB);
    SafeRelease(r.pMeshIB);
    SafeRelease(r.pInstanceVB);
    SafeRelease(r.pMeshDecl);
    SafeRelease(r.pInstanceDecl);
    SafeRelease(r.pMeshTexture);
    SafeRelease(r.pMeshBumpTexture);
}

void AgentScene::SetCamera(const D3DXMATRIX& view, const D3DXMATRIX& projection)
{
    SetSceneConstants(m_Resources.pEffect, MakeSceneView(view, projection));
}

int AgentScene::Draw(const std::vector<Agent>& agents, AgentDrawPath path)
{
    if (agents.size() > m_nMaxAgents)
        return 0;
    std::vector<D3DXMATRIX> matrices;
    std::vector<D3DXCOLOR> colours;
    for (const Agent& agent : agents)
    {
        matrices.push_back(agent.world);
        colours.push_back(agent.colour);
    }
    const AgentInstances instances{matrices.data(), colours.data(), static_cast<int>(agents.size())};
    const int nDrawCalls = DrawAgents(m_pDevice, m_Resources, instances, path).nDrawCalls;
    m_pDevice->SetStreamSource(1, nullptr, 0, 0);
    return nDrawCalls;
}
