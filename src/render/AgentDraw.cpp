#include "render/AgentDraw.h"

namespace {

void SetAgentMaterial(ID3DXEffect* pEffect)
{
    pEffect->SetFloat("SpecExpon", 120.0f);
    pEffect->SetFloat("Ks", 0.3f);
    pEffect->SetFloat("Bumpy", 1.5f);
    pEffect->SetFloat("Kd", 1.0f);
}

void SetAgentTextures(const AgentResources& resources)
{
    resources.pEffect->SetTexture("g_MeshTexture", resources.pMeshTexture);
    resources.pEffect->SetTexture("g_MeshBumpTexture", resources.pMeshBumpTexture);
}

// One draw of the mesh per pass of the current technique; returns the draws.
int DrawMeshPasses(IDirect3DDevice9* pDevice, const AgentResources& resources)
{
    UINT nPasses = 0;
    resources.pEffect->Begin(&nPasses, 0);
    for (UINT nPass = 0; nPass < nPasses; ++nPass)
    {
        resources.pEffect->BeginPass(nPass);
        pDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, resources.dwNumMeshVertices, 0,
                                      resources.dwNumMeshIndices / 3);
        resources.pEffect->EndPass();
    }
    resources.pEffect->End();
    return static_cast<int>(nPasses);
}

bool FillInstanceBuffer(IDirect3DVertexBuffer9* pInstanceVB, const AgentInstances& instances)
{
    void* pLocked = nullptr;
    if (FAILED(pInstanceVB->Lock(0, 0, &pLocked, D3DLOCK_DISCARD)))
        return false;
    InstanceData* pRecords = static_cast<InstanceData*>(pLocked);
    for (int i = 0; i < instances.nCount; ++i)
        pRecords[i] = PackInstance(instances.pMatrices[i], instances.pColors[i]);
    pInstanceVB->Unlock();
    return true;
}

int DrawInstanced(IDirect3DDevice9* pDevice, const AgentResources& resources, const AgentInstances& instances)
{
    if (!resources.pInstanceVB || !resources.pInstanceDecl || !FillInstanceBuffer(resources.pInstanceVB, instances))
        return 0;
    pDevice->SetVertexDeclaration(resources.pInstanceDecl);
    pDevice->SetStreamSourceFreq(0, D3DSTREAMSOURCE_INDEXEDDATA | static_cast<UINT>(instances.nCount));
    pDevice->SetStreamSourceFreq(1, D3DSTREAMSOURCE_INSTANCEDATA | 1u);
    resources.pEffect->SetTechnique("RenderSceneInstance");
    pDevice->SetStreamSource(0, resources.pMeshVB, 0, sizeof(MeshVertex));
    pDevice->SetIndices(resources.pMeshIB);
    pDevice->SetStreamSource(1, resources.pInstanceVB, 0, sizeof(InstanceData));
    SetAgentMaterial(resources.pEffect);
    SetAgentTextures(resources);
    const int nDrawCalls = DrawMeshPasses(pDevice, resources);
    pDevice->SetStreamSourceFreq(0, 1);
    pDevice->SetStreamSourceFreq(1, 1);
    return nDrawCalls;
}

int DrawOneByOne(IDirect3DDevice9* pDevice, const AgentResources& resources, const AgentInstances& instances)
{
    if (!resources.pMeshDecl)
        return 0;
    resources.pEffect->SetTechnique("RenderSceneNormal");
    pDevice->SetVertexDeclaration(resources.pMeshDecl);
    pDevice->SetIndices(resources.pMeshIB);
    pDevice->SetStreamSource(0, resources.pMeshVB, 0, sizeof(MeshVertex));
    int nDrawCalls = 0;
    for (int i = 0; i < instances.nCount; ++i)
    {
        resources.pEffect->SetMatrix("g_mWorld", &instances.pMatrices[i]);
        SetAgentMaterial(resources.pEffect);
        const D3DXCOLOR& c = instances.pColors[i];
        const D3DXVECTOR4 vDiffuse(c.r, c.g, c.b, 1.0f);
        resources.pEffect->SetVector("g_MaterialDiffuseColor", &vDiffuse);
        SetAgentTextures(resources);
        resources.pEffect->CommitChanges();
        nDrawCalls += DrawMeshPasses(pDevice, resources);
    }
    return nDrawCalls;
}

}  // namespace

InstanceData PackInstance(const D3DXMATRIX& m, const D3DXCOLOR& c)
{
    return InstanceData{
        {m._11, m._21, m._31, m._41}, {m._12, m._22, m._32, m._42}, {m._13, m._23, m._33, m._43}, {c.r, c.g, c.b, c.a}};
}

int DrawAgents(IDirect3DDevice9* pDevice, const AgentResources& resources, const AgentInstances& instances,
               AgentDrawPath path)
{
    if (!resources.pEffect || !resources.pMeshVB || !resources.pMeshIB || instances.nCount <= 0)
        return 0;
    if (path == AgentDrawPath::Instanced)
        return DrawInstanced(pDevice, resources, instances);
    return DrawOneByOne(pDevice, resources, instances);
}
