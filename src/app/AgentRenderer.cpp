/*
 * Owns the agents' device objects and per-instance arrays, and turns the flock into the records
 * the draw reads. A frame first fits buffers, arrays and splat to the flock, then makes an
 * AgentFill on one thread, runs FillAgentRange over the agents in ranges, gathers the extent and
 * draws. The fill borrows pointers to the arrays, so they must not be refitted or freed until its
 * last range is done. The extent gathered in one frame is the reference point for the next. Each
 * user of the arrays checks their capacity against the flock, so a failed allocation means no
 * drawing rather than an overrun.
 */
#include "app/AgentRenderer.h"

#include "app/FlockRun.h"
#include "flock/FlockBuild.h"
#include "flock/FlockState.h"
#include "foundation/DebugDraw.h"
#include "foundation/Vector3.h"
#include "foundation/WorkerPool.h"
#include "platform/dxut/dxut.h"
#include "render/CameraSetup.h"
#include "render/DebugOverlay.h"
#include "render/FarAgents.h"
#include "render/LoadMesh.h"
#include "render/SafeRelease.h"
#include "render/SmallMesh.h"

#include <algorithm>
#include <cassert>
#include <memory>
#include <new>

bool g_bUseInstancing = true;
bool g_bRebuildInstanceData = true;

namespace {

// Every device object of the agents' drawing, in the one record the draw reads.
AgentResources s_Resources;
// The radius of the sphere round the agent mesh, from its vertices.
float s_fMeshRadius = 0.0f;

// Whether the device draws on the CPU, as its adapter says.
bool s_bSoftwareRasterizer = false;

// The per-instance arrays, the packing's counts of each piece of them and the
// extent pieces; all exist, for nCapacity agents, or none does.
struct InstanceArrays
{
    D3DXMATRIX* pMatrices = nullptr;
    D3DXCOLOR* pColors = nullptr;
    AgentLook* pLooks = nullptr;
    LookCounts* pPieceCounts = nullptr;
    AgentExtentPiece* pExtentPieces = nullptr;
    int nCapacity = 0;
};
InstanceArrays s_Instances;
// Written by GatherAgentExtent and read by the next MakeAgentFill, so it carries over between
// frames; freeing the arrays makes it unknown again.
AgentExtent s_LastExtent;

// The splat's image, of the back buffer's size while far agents are
// splatted (none otherwise), and the view-projection of the frame filled last.
std::unique_ptr<uint64_t[]> s_pSplatPixels;
// Its image only points into s_pSplatPixels, which owns the memory, so the two have to change
// together.
AgentSplat s_Splat;

// Rows of the splat image a worker empties at a time.
constexpr size_t kSplatRowsPerPiece = 16;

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
    // The size has to match exactly, so a buffer left from a larger flock counts as unfit too.
    D3DVERTEXBUFFER_DESC desc;
    return pVB && SUCCEEDED(pVB->GetDesc(&desc)) && desc.Size == static_cast<UINT>(g_nNumAgents) * nRecordSize;
}

// The point buffer has to match the drawing both ways: sized for the flock while far agents are
// points, absent otherwise. A change of the drawing alone therefore makes the buffers unfit.
bool BuffersFitFlock()
{
    const bool bPoints = FarAgentsDrawingOfFrame() == FarAgentsDrawing::Points;
    const bool bPointsFit = bPoints ? HoldsEveryAgent(g_pPointVB, sizeof(PointData)) : g_pPointVB == nullptr;
    return bPointsFit && HoldsEveryAgent(g_pInstanceVB, sizeof(InstanceData));
}

// Releases both old buffers before making new ones, so that the old and the new sizes do not need
// room at the same time.
HRESULT FitBuffersToFlock(IDirect3DDevice9* pDevice)
{
    if (BuffersFitFlock())
        return S_OK;
    SafeRelease(g_pInstanceVB);
    SafeRelease(g_pPointVB);
    HRESULT hr = CreateInstanceBuffer(pDevice, g_nNumAgents, &g_pInstanceVB);
    if (SUCCEEDED(hr) && FarAgentsDrawingOfFrame() == FarAgentsDrawing::Points)
        hr = CreatePointBuffer(pDevice, g_nNumAgents, &g_pPointVB);
    // If only the point buffer fails, the instance buffer goes as well: BuffersFitFlock then stays
    // false, and the next call starts over instead of keeping half a pair.
    if (FAILED(hr))
        SafeRelease(g_pInstanceVB);
    return hr;
}

// Resets the image along with the pixels it points into, so that no pointer to freed memory stays
// in s_Splat.
void FreeSplat()
{
    SafeRelease(s_Resources.pSplatTexture);
    s_pSplatPixels.reset();
    s_Splat.image = SplatImage();
}

// The image and texture of the back buffer's size while far agents are
// splatted, made only when the size or the drawing changes; none otherwise.
HRESULT FitSplatToView(IDirect3DDevice9* pDevice)
{
    const D3DSURFACE_DESC& backBuffer = *DXUTGetBackBufferSurfaceDesc();
    if (FarAgentsDrawingOfFrame() != FarAgentsDrawing::Splat)
    {
        FreeSplat();
        return S_OK;
    }
    // Testing the texture is enough to know the pixels exist, since it is made after them and
    // FreeSplat drops both.
    if (s_Resources.pSplatTexture && s_Splat.image.nWidth == backBuffer.Width &&
        s_Splat.image.nHeight == backBuffer.Height)
        return S_OK;
    FreeSplat();
    // Widened before the multiplication, so that the product is formed in size_t rather than in 32
    // bits.
    const size_t nPixels = static_cast<size_t>(backBuffer.Width) * backBuffer.Height;
    s_pSplatPixels.reset(new (std::nothrow) uint64_t[nPixels]);
    if (!s_pSplatPixels)
        return E_OUTOFMEMORY;
    const HRESULT hr = CreateSplatTexture(pDevice, backBuffer.Width, backBuffer.Height, &s_Resources.pSplatTexture);
    if (FAILED(hr))
    {
        FreeSplat();
        return hr;
    }
    // Set only once both pixels and texture exist, so a failure above leaves no image for
    // BeginSplat or CurrentInstances to hand out.
    s_Splat.image = SplatImage{s_pSplatPixels.get(), backBuffer.Width, backBuffer.Height};
    // The array new above leaves the pixels uninitialised, and a draw may be given this image
    // before BeginSplat has emptied it.
    ClearSplatRows(s_Splat.image, 0, backBuffer.Height);
    return S_OK;
}

// The splat of this frame, emptied on the workers; null unless far agents are
// splatted.
const AgentSplat* BeginSplat()
{
    // The drawing is worked out afresh on each call and may have changed since the image was
    // fitted, so an existing image alone does not mean that this frame splats.
    if (!s_Splat.image.pPixels || FarAgentsDrawingOfFrame() != FarAgentsDrawing::Splat)
        return nullptr;
    // View before projection, because Direct3D's matrices here transform row vectors.
    s_Splat.mViewProj = *g_Camera.GetViewMatrix() * *g_Camera.GetProjMatrix();
    const auto clear = [](size_t nBegin, size_t nEnd) { ClearSplatRows(s_Splat.image, nBegin, nEnd); };
    // Ranges are rows of the image, so workers clear separate pixels; without a pool the same
    // function clears the whole height on the calling thread.
    if (g_pWorkerPool)
        g_pWorkerPool->ForEachRange(s_Splat.image.nHeight, kSplatRowsPerPiece, clear);
    else
        clear(0, s_Splat.image.nHeight);
    return &s_Splat;
}

// Fits the pool to the plain function and untyped pointers of a PieceRunner. pPool has to be the
// WorkerPool that CurrentInstances stored beside this function, and pPiece goes unchanged to each
// range, so fnPiece must bear being called on it from several threads.
void RunOnWorkers(void* pPool, size_t nCount, size_t nGrain, PieceRunner::PieceFunction fnPiece, void* pPiece)
{
    static_cast<WorkerPool*>(pPool)->ForEachRange(
        nCount, nGrain, [fnPiece, pPiece](size_t nBegin, size_t nEnd) { fnPiece(pPiece, nBegin, nEnd); });
}

// The arrays as the draw reads them: only when they cover every agent.
AgentInstances CurrentInstances()
{
    AgentInstances instances;
    // A failed allocation leaves a capacity of 0, so this also covers arrays that do not exist
    // while there are agents.
    if (s_Instances.nCapacity < g_nNumAgents)
        return instances;
    // Pointers, not copies: they hold until the arrays are next fitted or freed.
    instances.pMatrices = s_Instances.pMatrices;
    instances.pColors = s_Instances.pColors;
    instances.pLooks = FarAgentsDrawingOfFrame() != FarAgentsDrawing::Meshes ? s_Instances.pLooks : nullptr;
    instances.nCount = g_nNumAgents;
    if (g_pWorkerPool)
        instances.runner = PieceRunner{RunOnWorkers, g_pWorkerPool};
    instances.pPieceCounts = s_Instances.pPieceCounts;
    instances.pSplat = s_Splat.image.pPixels ? &s_Splat : nullptr;
    return instances;
}

}  // namespace

// Nothing is remembered between calls: the answer follows the mode, the number of agents and the
// rasteriser as they are now. After a change of the mode or the flock, the buffers and the splat
// match it again only once FitAgentRendererToFlock has run.
FarAgentsDrawing FarAgentsDrawingOfFrame()
{
    return DrawingOfFarAgents(g_FarAgentsMode, g_nNumAgents, s_bSoftwareRasterizer);
}

HRESULT CreateAgentRenderer(IDirect3DDevice9* pDevice)
{
    D3DADAPTER_IDENTIFIER9 adapter;
    // The description is read only if the query succeeded, since the structure is uninitialised
    // otherwise; a failed query counts as a hardware device.
    s_bSoftwareRasterizer =
        SUCCEEDED(pDevice->GetAdapterIdentifier(&adapter)) && IsSoftwareRasterizer(adapter.Description);
    HRESULT hr;
    if (FAILED(hr = pDevice->CreateVertexDeclaration(g_InstanceVertexElements, &g_pInstanceDecl)))
        return hr;
    if (FAILED(hr = pDevice->CreateVertexDeclaration(g_PointVertexElements, &g_pPointDecl)))
        return hr;
    return pDevice->CreateVertexDeclaration(g_MeshVertexElements, &g_pMeshDecl);
}

// The order matters: the radius and the small mesh are worked out from the buffers LoadMesh fills,
// and the ambient needs the effect. A failure returns at once and leaves what was made so far for
// LoseAgentRenderer to release.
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
    // Three indices make a triangle, so 300 indices are 100 faces.
    g_dwNumSmallMeshFaces = s_Resources.dwNumSmallMeshIndices / 3;
    if (FAILED(hr = FitAgentRendererToFlock(pDevice)))
        return hr;
    if (FAILED(hr = LoadAgentEffect(pDevice, L"Data\\Shaders\\Instancing.fx", &g_pEffect)))
        return hr;
    if (FAILED(hr = LoadAgentTexture(pDevice, L"Data\\Models\\missile1-color.dds", &g_pMeshTexture)))
        return hr;
    if (FAILED(hr = LoadAgentTexture(pDevice, L"Data\\Models\\missile1-normal.dds", &g_pMeshBumpTexture)))
        return hr;
    // Set at each reset, because LoseAgentRenderer released the effect that held the earlier
    // value.
    return SetAgentAmbient(g_pEffect);
}

// Gives up what ResetAgentRenderer makes on the device, so that the next reset builds it anew. The
// vertex declarations stay until the device is destroyed, and the per-instance arrays, being plain
// memory, stay as well.
void LoseAgentRenderer()
{
    if (g_pEffect)
        g_pEffect->OnLostDevice();
    // Released only after the effect has been told of the loss, as the call above needs it alive.
    SafeRelease(g_pEffect);
    SafeRelease(g_pMeshTexture);
    SafeRelease(g_pMeshBumpTexture);
    SafeRelease(g_pMeshVB);
    SafeRelease(g_pMeshIB);
    SafeRelease(s_Resources.pSmallMeshIB);
    SafeRelease(g_pInstanceVB);
    SafeRelease(g_pPointVB);
    FreeSplat();
}

void DestroyAgentRenderer()
{
    SafeRelease(g_pInstanceDecl);
    SafeRelease(g_pMeshDecl);
    SafeRelease(g_pPointDecl);
}

// Also clears up a half-made set, since delete[] accepts null, and may be called twice, since the
// record is reset. Forgetting the extent makes the next fill measure from the flock's root.
void FreeAgentInstances()
{
    delete[] s_Instances.pMatrices;
    delete[] s_Instances.pColors;
    delete[] s_Instances.pLooks;
    delete[] s_Instances.pPieceCounts;
    delete[] s_Instances.pExtentPieces;
    s_Instances = InstanceArrays();
    s_LastExtent = AgentExtent();
}

void FitAgentInstances(int nAgents)
{
    // A negative count is taken as an empty flock, which keeps the conversion to size_t below from
    // becoming huge.
    const int nWanted = std::max(nAgents, 0);
    // The capacity alone cannot tell arrays made for no agents from arrays never made, as both are
    // 0; the pointer can, since new of zero elements is not null.
    if (s_Instances.nCapacity == nWanted && s_Instances.pMatrices)
        return;
    FreeAgentInstances();
    const size_t nCount = static_cast<size_t>(nWanted);
    s_Instances.pMatrices = new (std::nothrow) D3DXMATRIX[nCount];
    s_Instances.pColors = new (std::nothrow) D3DXCOLOR[nCount];
    s_Instances.pLooks = new (std::nothrow) AgentLook[nCount];
    s_Instances.pPieceCounts = new (std::nothrow) LookCounts[PackPieceCount(nWanted)];
    // Rounded up to whole pieces: 2500 agents take (2500 + 1023) / 1024 = 3.
    s_Instances.pExtentPieces = new (std::nothrow) AgentExtentPiece[ExtentPieceCount(nCount)];
    if (!s_Instances.pMatrices || !s_Instances.pColors || !s_Instances.pLooks || !s_Instances.pPieceCounts ||
        !s_Instances.pExtentPieces)
    {
        // One failure frees the others too, keeping the rule that all arrays exist or none, with
        // the capacity back at 0.
        FreeAgentInstances();
        return;
    }
    s_Instances.nCapacity = nWanted;
}

// The result speaks for the buffers and the splat only. Arrays that could not be made show in
// their capacity, which CurrentInstances and FillAgentRange check.
HRESULT FitAgentRendererToFlock(IDirect3DDevice9* pDevice)
{
    FitAgentInstances(g_nNumAgents);
    const HRESULT hr = FitBuffersToFlock(pDevice);
    return FAILED(hr) ? hr : FitSplatToView(pDevice);
}

// Expects h of unit length: the up vector is not normalised and takes its length from h. A heading
// of (1, 0, 0) gives the side (0, 0, 1) and the up vector (0, 1, 0), so the body is only moved,
// not turned.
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

// Call it after the arrays are fitted and before any range runs, for it copies their pointers and
// empties the pieces. The fill keeps a pointer to the flock, which has to outlive it.
AgentFill MakeAgentFill(const FlockState& flock)
{
    AgentFill fill;
    fill.pFlock = &flock;
    fill.lookTest =
        MakeAgentLookTest(*g_Camera.GetViewMatrix(), *g_Camera.GetProjMatrix(), DXUTGetBackBufferSurfaceDesc()->Height,
                          s_fMeshRadius, FarAgentsDrawingOfFrame() != FarAgentsDrawing::Meshes);
    // Looked up once here, so that the workers read colours from the fill and not from
    // g_pDebugDraw.
    for (UINT nIndex = 0; nIndex < 8; ++nIndex)
        fill.colors[nIndex] = g_pDebugDraw->ColorFromIndex(nIndex);
    fill.pMatrices = s_Instances.pMatrices;
    fill.pColors = s_Instances.pColors;
    fill.pLooks = s_Instances.pLooks;
    fill.nCapacity = static_cast<size_t>(s_Instances.nCapacity);
    fill.pSplat = BeginSplat();
    fill.pExtentPieces = s_Instances.pExtentPieces;
    // Without arrays the capacity is 0 and so is the piece count, and nothing is written through
    // the null pointer.
    std::fill_n(fill.pExtentPieces, ExtentPieceCount(fill.nCapacity), AgentExtentPiece());
    // Last frame's centre keeps the sphere tight, since the flock has moved
    // little since; the first fill measures from the root.
    fill.vExtentReference = s_LastExtent.bKnown
                              ? Vector3(s_LastExtent.vCentre.x, s_LastExtent.vCentre.y, s_LastExtent.vCentre.z)
                              : flock.Position(flock.Root());
    return fill;
}

// Ranges write separate records and separate extent pieces; the splat image is the one target they
// share.
void FillAgentRange(void* pFill, size_t nBegin, size_t nEnd)
{
    const AgentFill& fill = *static_cast<const AgentFill*>(pFill);
    // Ranges [0, 512) and [512, 1024) would both use piece 0, and two workers would then write it
    // at once.
    assert((nEnd - nBegin >= kAgentsPerExtentPiece || nEnd >= fill.pFlock->AgentCount()) &&
           "A fill range shorter than an extent piece may share its piece with the next range: hand longer ranges.");
    // Cut to the arrays' size before anything is touched; with a capacity of 0 each range returns
    // here.
    nEnd = std::min(nEnd, fill.nCapacity);
    if (nBegin >= nEnd)
        return;
    // The whole range goes to the piece its start falls in: [2048, 5000) adds to piece 2, while
    // pieces 3 and 4 stay empty and change nothing in the merge.
    AgentExtentPiece& piece = fill.pExtentPieces[nBegin / kAgentsPerExtentPiece];
    for (size_t i = nBegin; i < nEnd; ++i)
    {
        const uint32_t nAgent = static_cast<uint32_t>(i);
        const Vector3 vAgent = fill.pFlock->Position(nAgent);
        const D3DXMATRIX& mWorld = fill.pMatrices[i] = InstanceMatrix(fill.pFlock->Heading(nAgent), vAgent);
        // The mask keeps the index within the eight colours: 9 becomes 1.
        const D3DXCOLOR& color = fill.pColors[i] = fill.colors[fill.pFlock->ColorIndexOf(nAgent) & 7];
        const D3DXVECTOR3 vPosition(mWorld._41, mWorld._42, mWorld._43);
        const AgentLook look = fill.pLooks[i] = LookOf(fill.lookTest, vPosition);
        // Without a splat the look is only recorded, for the draw to read from pLooks.
        if (look == AgentLook::Point && fill.pSplat)
            SplatAgent(*fill.pSplat, vPosition, static_cast<D3DCOLOR>(color));
        AddToExtentPiece(&piece, vAgent, fill.vExtentReference);
    }
}

// The pieces carry no locks, so no range may still be running. When the arrays are too short, some
// agents went unmeasured, and the extent is set to unknown rather than to a sphere that misses
// them.
void GatherAgentExtent(const AgentFill& fill)
{
    const size_t nAgents = fill.pFlock->AgentCount();
    s_LastExtent = fill.nCapacity >= nAgents
                     ? MergeExtentPieces(fill.pExtentPieces, ExtentPieceCount(nAgents), fill.vExtentReference)
                     : AgentExtent();
}

// Refers to the stored extent itself, which changes at the next gather; MoveCamera copies it
// before widening it.
const AgentExtent& AgentExtentOfLastFill()
{
    return s_LastExtent;
}

void SetAgentSceneConstants(const SceneView& view)
{
    if (g_pEffect)
        SetSceneConstants(g_pEffect, view);
}

// The instances are collected anew for each draw, so a refit since the last one is picked up.
AgentDrawCount DrawAgentsOfFrame(IDirect3DDevice9* pDevice)
{
    const AgentDrawPath path = g_bUseInstancing ? AgentDrawPath::Instanced : AgentDrawPath::OneByOne;
    return DrawAgents(pDevice, s_Resources, CurrentInstances(), path);
}
