#include "render/AgentDraw.h"

#include <algorithm>

namespace {

// One triangle that covers the view, its corners in clip space.
const PointData kWholeView[3] = {
    {{-1.0f, -1.0f, 0.0f}, 0},
    {{-1.0f, 3.0f, 0.0f}, 0},
    {{3.0f, -1.0f, 0.0f}, 0},
};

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
AgentLook LookAt(const AgentResources& resources, const AgentInstances& instances, size_t i)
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

// One pass over the agents [nBegin, nEnd): the meshes' records to pMeshes, the
// small meshes' to pSmall, the points to pPoints, each skipped while its
// destination is null.
void PackAgents(const AgentResources& resources, const AgentInstances& instances, size_t nBegin, size_t nEnd,
                InstanceData* pMeshes, InstanceData* pSmall, PointData* pPoints)
{
    for (size_t i = nBegin; i < nEnd; ++i)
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

// Draws the records the instance buffer holds: the nMeshes full meshes' first,
// the nSmall small meshes' after them.
int DrawInstanced(IDirect3DDevice9* pDevice, const AgentResources& resources, int nMeshes, int nSmall)
{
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

int DrawOneByOne(IDirect3DDevice9* pDevice, const AgentResources& resources, const AgentInstances& instances)
{
    if (!resources.pMeshDecl)
        return 0;
    resources.pEffect->SetTechnique("RenderSceneNormal");
    pDevice->SetVertexDeclaration(resources.pMeshDecl);
    pDevice->SetStreamSource(0, resources.pMeshVB, 0, sizeof(MeshVertex));
    int nDrawCalls = 0;
    for (size_t i = 0; i < static_cast<size_t>(instances.nCount); ++i)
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

// The far agents' splat over the whole view, in the effect's lighting of a
// point; returns the draw calls made.
int DrawSplat(IDirect3DDevice9* pDevice, const AgentResources& resources, const AgentSplat& splat)
{
    if (!resources.pPointDecl || !splat.image.pPixels || FAILED(UploadSplat(resources.pSplatTexture, splat.image)))
        return 0;
    D3DXMATRIX mViewProjInverse;
    D3DXMatrixInverse(&mViewProjInverse, nullptr, &splat.mViewProj);
    resources.pEffect->SetTechnique("RenderSceneSplat");
    resources.pEffect->SetMatrix("g_mViewProjInverse", &mViewProjInverse);
    resources.pEffect->SetTexture("g_SplatTexture", resources.pSplatTexture);
    SetAgentMaterial(resources.pEffect);
    SetAgentTextures(resources);
    pDevice->SetVertexDeclaration(resources.pPointDecl);
    UINT nPasses = 0;
    resources.pEffect->Begin(&nPasses, 0);
    for (UINT nPass = 0; nPass < nPasses; ++nPass)
    {
        resources.pEffect->BeginPass(nPass);
        pDevice->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, kWholeView, sizeof(PointData));
        resources.pEffect->EndPass();
    }
    resources.pEffect->End();
    return static_cast<int>(nPasses);
}

LookCounts CountLooks(const AgentResources& resources, const AgentInstances& instances, size_t nBegin, size_t nEnd)
{
    LookCounts counts;
    if (!instances.pLooks)
    {
        counts.nMeshes = static_cast<int>(nEnd - nBegin);
        return counts;
    }
    for (size_t i = nBegin; i < nEnd; ++i)
    {
        const AgentLook look = LookAt(resources, instances, i);
        counts.nMeshes += look == AgentLook::Mesh;
        counts.nSmall += look == AgentLook::SmallMesh;
        counts.nPoints += look == AgentLook::Point;
        counts.nUnseen += look == AgentLook::Unseen;
    }
    return counts;
}

// The packing of one frame's records, piece by piece: first each piece's
// counts, then, once they have become the records before each piece, each
// piece's records written from there on.
struct PackJob
{
    const AgentResources* pResources = nullptr;
    const AgentInstances* pInstances = nullptr;
    size_t nGrain = 0;
    size_t nPieces = 0;
    LookCounts* pCounts = nullptr;
    InstanceData* pMeshes = nullptr;
    InstanceData* pSmall = nullptr;
    PointData* pPoints = nullptr;
};

// A runner may hand over several pieces at once (one worker takes the whole
// range in one call), so each piece of [nBegin, nEnd) is taken in turn.
void CountPieces(void* pJob, size_t nBegin, size_t nEnd)
{
    const PackJob& job = *static_cast<const PackJob*>(pJob);
    for (size_t nFirst = nBegin; nFirst < nEnd; nFirst += job.nGrain)
        job.pCounts[nFirst / job.nGrain] =
            CountLooks(*job.pResources, *job.pInstances, nFirst, std::min(nFirst + job.nGrain, nEnd));
}

void PackPieces(void* pJob, size_t nBegin, size_t nEnd)
{
    const PackJob& job = *static_cast<const PackJob*>(pJob);
    for (size_t nFirst = nBegin; nFirst < nEnd; nFirst += job.nGrain)
    {
        const LookCounts& before = job.pCounts[nFirst / job.nGrain];
        PackAgents(*job.pResources, *job.pInstances, nFirst, std::min(nFirst + job.nGrain, nEnd),
                   job.pMeshes ? job.pMeshes + before.nMeshes : nullptr,
                   job.pSmall ? job.pSmall + before.nSmall : nullptr,
                   job.pPoints ? job.pPoints + before.nPoints : nullptr);
    }
}

void RunPieces(const PackJob& job, PieceRunner::PieceFunction fnPiece)
{
    const size_t nCount = static_cast<size_t>(job.pInstances->nCount);
    const PieceRunner& runner = job.pInstances->runner;
    if (job.nPieces > 1)
        runner.fnRun(runner.pContext, nCount, job.nGrain, fnPiece, const_cast<PackJob*>(&job));
    else
        fnPiece(const_cast<PackJob*>(&job), 0, nCount);
}

// Turns each piece's counts into those of the pieces before it; returns the
// whole flock's.
LookCounts CountsBeforeEachPiece(const PackJob& job)
{
    LookCounts total;
    for (size_t nPiece = 0; nPiece < job.nPieces; ++nPiece)
    {
        const LookCounts piece = job.pCounts[nPiece];
        job.pCounts[nPiece] = total;
        total.nMeshes += piece.nMeshes;
        total.nSmall += piece.nSmall;
        total.nPoints += piece.nPoints;
        total.nUnseen += piece.nUnseen;
    }
    return total;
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
    LookCounts wholeFlock;
    PackJob job;
    job.pResources = &resources;
    job.pInstances = &instances;
    const bool bInPieces = instances.runner.fnRun && instances.pPieceCounts;
    job.nGrain = bInPieces ? kAgentsPerPackPiece : static_cast<size_t>(instances.nCount);
    job.nPieces = bInPieces ? PackPieceCount(instances.nCount) : 1;
    job.pCounts = bInPieces ? instances.pPieceCounts : &wholeFlock;
    RunPieces(job, CountPieces);
    const LookCounts counts = CountsBeforeEachPiece(job);

    job.pPoints = resources.pPointDecl ? LockRecords<PointData>(resources.pPointVB, counts.nPoints) : nullptr;
    if (path == AgentDrawPath::Instanced && resources.pInstanceDecl)
        job.pMeshes = LockRecords<InstanceData>(resources.pInstanceVB, counts.nMeshes + counts.nSmall);
    job.pSmall = job.pMeshes ? job.pMeshes + counts.nMeshes : nullptr;
    if (job.pMeshes || job.pPoints)
        RunPieces(job, PackPieces);

    int nDrawCalls = 0;
    if (job.pMeshes)
    {
        resources.pInstanceVB->Unlock();
        nDrawCalls += DrawInstanced(pDevice, resources, counts.nMeshes, counts.nSmall);
    }
    else if (path == AgentDrawPath::OneByOne)
        nDrawCalls += DrawOneByOne(pDevice, resources, instances);
    if (job.pPoints)
    {
        resources.pPointVB->Unlock();
        nDrawCalls += DrawFarPoints(pDevice, resources, counts.nPoints);
    }
    if (instances.pSplat && resources.pSplatTexture && counts.nPoints > 0)
        nDrawCalls += DrawSplat(pDevice, resources, *instances.pSplat);
    return {nDrawCalls, counts.nPoints, counts.nUnseen, counts.nSmall};
}
