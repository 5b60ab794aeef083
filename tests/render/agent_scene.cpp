#include "agent_scene.h"

#include "gl_device_fixture.h"
#include "render/LoadMesh.h"
#include "render/MeshLayout.h"
#include "render/SafeRelease.h"

const D3DXVECTOR3 g_vTestLightDirection(-0.81675f, 0.1867f, 0.5456f);

namespace {

HRESULT LoadTexture(IDirect3DDevice9* pDevice, const char* szFile, IDirect3DTexture9** ppTexture)
{
    return D3DXCreateTextureFromFileExW(pDevice, DataPath(szFile).c_str(), D3DX_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT,
                                        0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0, nullptr,
                                        nullptr, ppTexture);
}

}  // namespace

HRESULT AgentScene::Create(IDirect3DDevice9* pDevice, UINT nMaxAgents)
{
    m_pDevice = pDevice;
    m_nMaxAgents = nMaxAgents;
    HRESULT hr;
    if (FAILED(hr = LoadMesh(pDevice, DataPath("Models/agent.x").c_str(), g_MeshVertexElements, &m_pMeshVB,
                             &m_pMeshIB, &m_dwFaces, &m_dwVertices, &m_dwIndices))
        || FAILED(hr = D3DXCreateEffectFromFileW(pDevice, DataPath("Shaders/Instancing.fx").c_str(), nullptr, nullptr,
                                                 D3DXSHADER_NO_PRESHADER, nullptr, &m_pEffect, nullptr))
        || FAILED(hr = LoadTexture(pDevice, "Models/missile1-color.dds", &m_pColourMap))
        || FAILED(hr = LoadTexture(pDevice, "Models/missile1-normal.dds", &m_pNormalMap))
        || FAILED(hr = pDevice->CreateVertexDeclaration(g_MeshVertexElements, &m_pMeshDecl))
        || FAILED(hr = pDevice->CreateVertexDeclaration(g_InstanceVertexElements, &m_pInstanceDecl))
        || FAILED(hr = pDevice->CreateVertexBuffer(nMaxAgents * sizeof(InstanceData),
                                                   D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY, 0, D3DPOOL_DEFAULT,
                                                   &m_pInstanceVB, nullptr)))
        return hr;
    const float ambient[4] = {0.15f, 0.15f, 0.15f, 0.0f};
    return m_pEffect->SetValue("g_MaterialAmbientColor", ambient, sizeof(ambient));
}

void AgentScene::Release()
{
    SafeRelease(m_pEffect);
    SafeRelease(m_pMeshVB);
    SafeRelease(m_pMeshIB);
    SafeRelease(m_pInstanceVB);
    SafeRelease(m_pMeshDecl);
    SafeRelease(m_pInstanceDecl);
    SafeRelease(m_pColourMap);
    SafeRelease(m_pNormalMap);
}

void AgentScene::SetCamera(const D3DXMATRIX& view, const D3DXMATRIX& projection)
{
    D3DXMATRIX viewProj, viewInverse;
    D3DXMatrixMultiply(&viewProj, &view, &projection);
    D3DXMatrixInverse(&viewInverse, nullptr, &view);
    D3DXVECTOR3 light;
    D3DXVec3TransformNormal(&light, &g_vTestLightDirection, &viewProj);
    D3DXVec3Normalize(&light, &light);
    const float lightColour[4] = {1, 1, 1, 1};
    m_pEffect->SetValue("g_LightDir", &light, sizeof(light));
    m_pEffect->SetValue("g_LightColor", lightColour, sizeof(lightColour));
    m_pEffect->SetMatrix("g_mViewProj", &viewProj);
    m_pEffect->SetMatrix("g_mViewInverse", &viewInverse);
}

void AgentScene::SetMaterial()
{
    m_pEffect->SetFloat("SpecExpon", 120.0f);
    m_pEffect->SetFloat("Ks", 0.3f);
    m_pEffect->SetFloat("Bumpy", 1.5f);
    m_pEffect->SetFloat("Kd", 1.0f);
    m_pEffect->SetTexture("g_MeshTexture", m_pColourMap);
    m_pEffect->SetTexture("g_MeshBumpTexture", m_pNormalMap);
}

void AgentScene::DrawPasses()
{
    UINT nPasses = 0;
    m_pEffect->Begin(&nPasses, 0);
    for (UINT pass = 0; pass < nPasses; ++pass)
    {
        m_pEffect->BeginPass(pass);
        m_pDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, m_dwVertices, 0, m_dwIndices / 3);
        m_pEffect->EndPass();
    }
    m_pEffect->End();
}

void AgentScene::DrawInstanced(const std::vector<Agent>& agents)
{
    void* pLocked = nullptr;
    if (agents.size() > m_nMaxAgents || FAILED(m_pInstanceVB->Lock(0, 0, &pLocked, D3DLOCK_DISCARD)))
        return;
    InstanceData* pRecords = static_cast<InstanceData*>(pLocked);
    for (size_t i = 0; i < agents.size(); ++i)
    {
        const D3DXMATRIX& m = agents[i].world;
        const D3DXCOLOR& c = agents[i].colour;
        pRecords[i] = InstanceData{{m._11, m._21, m._31, m._41},
                                   {m._12, m._22, m._32, m._42},
                                   {m._13, m._23, m._33, m._43},
                                   {c.r, c.g, c.b, c.a}};
    }
    m_pInstanceVB->Unlock();
    m_pDevice->SetVertexDeclaration(m_pInstanceDecl);
    m_pDevice->SetStreamSourceFreq(0, D3DSTREAMSOURCE_INDEXEDDATA | static_cast<UINT>(agents.size()));
    m_pDevice->SetStreamSourceFreq(1, D3DSTREAMSOURCE_INSTANCEDATA | 1u);
    m_pEffect->SetTechnique("RenderSceneInstance");
    m_pDevice->SetStreamSource(0, m_pMeshVB, 0, sizeof(MeshVertex));
    m_pDevice->SetIndices(m_pMeshIB);
    m_pDevice->SetStreamSource(1, m_pInstanceVB, 0, sizeof(InstanceData));
    SetMaterial();
    DrawPasses();
    m_pDevice->SetStreamSourceFreq(0, 1);
    m_pDevice->SetStreamSourceFreq(1, 1);
    m_pDevice->SetStreamSource(1, nullptr, 0, 0);
}

void AgentScene::DrawOneByOne(const std::vector<Agent>& agents)
{
    m_pEffect->SetTechnique("RenderSceneNormal");
    m_pDevice->SetVertexDeclaration(m_pMeshDecl);
    m_pDevice->SetIndices(m_pMeshIB);
    m_pDevice->SetStreamSource(0, m_pMeshVB, 0, sizeof(MeshVertex));
    for (const Agent& agent : agents)
    {
        m_pEffect->SetMatrix("g_mWorld", &agent.world);
        SetMaterial();
        const D3DXVECTOR4 diffuse(agent.colour.r, agent.colour.g, agent.colour.b, 1.0f);
        m_pEffect->SetVector("g_MaterialDiffuseColor", &diffuse);
        DrawPasses();
    }
}
