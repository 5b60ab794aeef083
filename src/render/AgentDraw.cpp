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

// The index buffer and index count of the full mesh or the small one.
struct MeshIndices
{
    IDirect3DIndexBuffer9* pIB;
    DWORD dwNumIndices;
};

MeshIndices FullMesh(const AgentResources& resources)
{
    return {resources.pMeshIB, resources.dwNumMeshIndices};
}

MeshIndices SmallMesh(const AgentResources& resources)
{
    return {resources.pSmallMeshIB, resources.dwNumSmallMeshIndices};
}

// One draw of the mesh per pass of the current technique, with the index
// buffer set; returns the draws.
int DrawMeshPasses(IDirect3DDevice9* pDevice, const AgentResources& resources, const MeshIndices& mesh)
{
    pDevice->SetIndices(mesh.pIB);
    UINT nPasses = 0;
    resources.pEffect->Begin(&nPasses, 0);
    for (UINT nPass = 0; nPass < nPasses; ++nPass)
    {
        resources.pEffect->BeginPass(nPass);
        pDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, resources.dwNumMeshVertices, 0, mesh.dwNumIndices / 3);
        resources.pEffect->EndPass();
    }
    resources.pEffect->End();
    return static_cast<int>(nPasses);
}

// The look an agent is drawn with: the small mesh only while it exists.
AgentLook LookAt(const AgentResources& resources, const AgentInstances& instances, int i)
{
    const AgentLook look = instances.pLooks ? instances.pLooks[i] : AgentLook::Mesh;
    return look == AgentLook::SmallMesh && !resources.pSmallMeshIB ? AgentLook::Mesh : look;
}

// The first nRecords records of the buffer, locked for writing; null when
// there are none or the lock fails.
template <typename Record>
Record* LockRecords(IDirect3DVertexBuffer9* pVB, int nRecords)
{
    void* pLocked = nullptr;
    if (!pVB || nRecords <= 0 ||
        FAILED(pVB->Lock(0, static_cast<UINT>(nRecords) * sizeof(Record), &pLocked, D3DLOCK_DISCARD)))
        return nullptr;
    return static_cast<Record*>(pLocked);
}

// One pass over the agents: the meshes' records to pMeshes, the small meshes'
// to pSmall, the points to pPoints, each skipped while its destination is null.
void PackAgents(const AgentResources& resources, const AgentInstances& instances, InstanceData* pMeshes,
                InstanceData* pSmall, PointData* pPoints)
{
    for (int i = 0; i < instances.nCount; ++i)
    {
        const AgentLook look = LookAt(resources, instances, i);
        if (look == AgentLook::Mesh && pMeshes)
            *pMeshes++ = PackInstance(instances.pMatrices[i], instances.pColors[i]);
        else if (look == AgentLook::SmallMesh && pSmall)
            *pSmall++ = PackInstance(instances.pMatrices[i], instances.pColors[i]);
        else if (look == AgentLook::Point && pPoints)
            *pPoints++ = PackPoint(instances.pMatrices[i], instances.pColors[i]);
    }
}

// nInstances copies of the mesh, their records from the nFirst-th record of
// the instance buffer on; returns the draws.
int DrawInstancesOf(IDirect3DDevice9* pDevice, const AgentResources& resources, const MeshIndices& mesh, int nFirst,
                    int nInstances)
{
    if (nInstances <= 0)
        return 0;
    pDevice->SetStreamSourceFreq(0, D3DSTREAMSOURCE_INDEXEDDATA | static_cast<UINT>(nInstances));
    pDevice->SetStreamSource(1, resources.pInstanceVB, static_cast<UINT>(nFirst) * sizeof(InstanceData),
                             sizeof(InstanceData));
    return DrawMeshPasses(pDevice, resources, mesh);
}

// The full meshes' records first, the small meshes' after them, in one lock.
int DrawInstanced(IDirect3DDevice9* pDevice, const AgentResources& resources, const AgentInstances& instances,
                  int nMeshes, int nSmall, PointData* pPoints)
{
    InstanceData* pMeshes =
        resources.pInstanceDecl ? LockRecords<InstanceData>(resources.pInstanceVB, nMeshes + nSmall) : nullptr;
    PackAgents(resources, instances, pMeshes, pMeshes ? pMeshes + nMeshes : nullptr, pPoints);
    if (!pMeshes)
        return 0;
    resources.pInstanceVB->Unlock();
    pDevice->SetVertexDeclaration(resources.pInstanceDecl);
    pDevice->SetStreamSourceFreq(1, D3DSTREAMSOURCE_INSTANCEDATA | 1u);
    resources.pEffect->SetTechnique("RenderSceneInstance");
    pDevice->SetStreamSource(0, resources.pMeshVB, 0, sizeof(MeshVertex));
    SetAgentMaterial(resources.pEffect);
    SetAgentTextures(resources);
    const int nDrawCalls = DrawInstancesOf(pDevice, resources, FullMesh(resources), 0, nMeshes) +
                           DrawInstancesOf(pDevice, resources, SmallMesh(resources), nMeshes, nSmall);
    pDevice->SetStreamSourceFreq(0, 1);
    pDevice->SetStreamSourceFreq(1, 1);
    return nDrawCalls;
}

int DrawOneByOne(IDirect3DDevice9* pDevice, const AgentResources& resources, const AgentInstances& instances,
                 PointData* pPoints)
{
    if (pPoints)
        PackAgents(resources, instances, nullptr, nullptr, pPoints);
    if (!resources.pMeshDecl)
        return 0;
    resources.pEffect->SetTechnique("RenderSceneNormal");
    pDevice->SetVertexDeclaration(resources.pMeshDecl);
    pDevice->SetStreamSource(0, resources.pMeshVB, 0, sizeof(MeshVertex));
    int nDrawCalls = 0;
    for (int i = 0; i < instances.nCount; ++i)
    {
        const AgentLook look = LookAt(resources, instances, i);
        if (look != AgentLook::Mesh && look != AgentLook::SmallMesh)
            continue;
        resources.pEffect->SetMatrix("g_mWorld", &instances.pMatrices[i]);
        SetAgentMaterial(resources.pEffect);
        const D3DXCOLOR& c = instances.pColors[i];
        const D3DXVECTOR4 vDiffuse(c.r, c.g, c.b, 1.0f);
        resources.pEffect->SetVector("g_MaterialDiffuseColor", &vDiffuse);
        SetAgentTextures(resources);
        resources.pEffect->CommitChanges();
        nDrawCalls +=
            DrawMeshPasses(pDevice, resources, look == AgentLook::Mesh ? FullMesh(resources) : SmallMesh(resources));
    }
    return nDrawCalls;
}

// One draw of nPoints points per pass of the points' technique.
int DrawFarPoints(IDirect3DDevice9* pDevice, const AgentResources& resources, int nPoints)
{
    resources.pEffect->SetTechnique("RenderScenePoints");
    pDevice->SetVertexDeclaration(resources.pPointDecl);
    pDevice->SetStreamSource(0, resources.pPointVB, 0, sizeof(PointData));
    SetAgentMaterial(resources.pEffect);
    SetAgentTextures(resources);
    UINT nPasses = 0;
    resources.pEffect->Begin(&nPasses, 0);
    for (UINT nPass = 0; nPass < nPasses; ++nPass)
    {
        resources.pEffect->BeginPass(nPass);
        pDevice->DrawPrimitive(D3DPT_POINTLIST, 0, static_cast<UINT>(nPoints));
        resources.pEffect->EndPass();
    }
    resources.pEffect->End();
    return static_cast<int>(nPasses);
}

// How many agents have each look, in one pass.
struct LookCounts
{
    int nMeshes = 0;
    int nSmall = 0;
    int nPoints = 0;
    int nUnseen = 0;
};

LookCounts CountLooks(const AgentResources& resources, const AgentInstances& instances)
{
    LookCounts counts;
    if (!instances.pLooks)
    {
        counts.nMeshes = instances.nCount;
        return counts;
    }
    for (int i = 0; i < instances.nCount; ++i)
    {
        const AgentLook look = LookAt(resources, instances, i);
        counts.nMeshes += look == AgentLook::Mesh;
        counts.nSmall += look == AgentLook::SmallMesh;
        counts.nPoints += look == AgentLook::Point;
        counts.nUnseen += look == AgentLook::Unseen;
    }
    return counts;
}

}  // namespace

PointData PackPoint(const D3DXMATRIX& m, const D3DXCOLOR& c)
{
    return PointData{{m._41, m._42, m._43}, static_cast<D3DCOLOR>(c)};
}

InstanceData PackInstance(const D3DXMATRIX& m, const D3DXCOLOR& c)
{
    return InstanceData{
        {m._11, m._21, m._31, m._41}, {m._12, m._22, m._32, m._42}, {m._13, m._23, m._33, m._43}, {c.r, c.g, c.b, c.a}};
}

AgentDrawCount DrawAgents(IDirect3DDevice9* pDevice, const AgentResources& resources, const AgentInstances& instances,
                          AgentDrawPath path)
{
    if (!resources.pEffect || !resources.pMeshVB || !resources.pMeshIB || instances.nCount <= 0)
        return {};
    const LookCounts counts = CountLooks(resources, instances);
    PointData* pPoints = resources.pPointDecl ? LockRecords<PointData>(resources.pPointVB, counts.nPoints) : nullptr;
    int nDrawCalls = path == AgentDrawPath::Instanced
                       ? DrawInstanced(pDevice, resources, instances, counts.nMeshes, counts.nSmall, pPoints)
                       : DrawOneByOne(pDevice, resources, instances, pPoints);
    if (pPoints)
    {
        resources.pPointVB->Unlock();
        nDrawCalls += DrawFarPoints(pDevice, resources, counts.nPoints);
    }
    return {nDrawCalls, counts.nPoints, counts.nUnseen, counts.nSmall};
}
