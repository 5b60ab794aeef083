/*
 * Answers the D3DX mesh calls from one CpuMesh held in main memory, leaving the parsing and
 * geometry work to the mesh_* helpers. Loading reads a file's bytes, parses them into a CpuMesh
 * and wraps that in a Mesh; cloning turns the requested vertex format into a set of element bits
 * and builds a second Mesh from a converted copy. The compute functions work in place on elements
 * the mesh must already have, which a clone to a wider layout can add beforehand. Indices are
 * 32-bit in memory and are converted to the mesh's index format only when a caller locks them or
 * asks for a device buffer. Helper failures arrive as a MeshStatus and leave as an HRESULT plus a
 * line on stderr.
 */
#include "platform/d3dx9/d3dx9_mesh.h"

#include "platform/d3dx9/d3dx9_errors.h"
#include "platform/d3dx9/d3dx9_file.h"
#include "platform/d3dx9/d3dx9_object.h"
#include "platform/d3dx9/mesh_adjacency.h"
#include "platform/d3dx9/mesh_load_x.h"
#include "platform/d3dx9/mesh_normals.h"
#include "platform/d3dx9/mesh_tangents.h"
#include "platform/d3dx9/mesh_vertex_cache.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// Only a missing file keeps a code of its own; every other helper error becomes
// D3DXERR_INVALIDDATA, so the detail survives only in the printed message.
HRESULT MeshFailure(const MeshStatus& status, const char* szFunction)
{
    std::fprintf(stderr, "%s: %s\n", szFunction, status.message.c_str());
    return status.code == MeshErrorCode::FileNotFound ? D3DXERR_FILENOTFOUND : D3DXERR_INVALIDDATA;
}

UINT DeclTypeSize(BYTE type)
{
    switch (type)
    {
    case D3DDECLTYPE_FLOAT1: return 4;
    case D3DDECLTYPE_FLOAT2: return 8;
    case D3DDECLTYPE_FLOAT3: return 12;
    case D3DDECLTYPE_FLOAT4: return 16;
    case D3DDECLTYPE_SHORT4:
    case D3DDECLTYPE_SHORT4N:
    case D3DDECLTYPE_USHORT4N: return 8;
    default: return 4;  // every other type packs into one 32-bit word
    }
}

// The elements of a declaration, if they are a packed, ordered subset of the
// mesh's elements in stream 0; 0 otherwise.
uint32_t LayoutOfDeclaration(const D3DVERTEXELEMENT9* pElements)
{
    struct Known
    {
        BYTE usage;
        BYTE type;
        WORD size;
        MeshElement element;
    };
    // The row order is the element order a declaration must follow, because the search below only
    // moves forward through this table.
    static constexpr Known kKnown[] = {
        {D3DDECLUSAGE_POSITION, D3DDECLTYPE_FLOAT3, 12, kMeshPosition},
        {D3DDECLUSAGE_NORMAL, D3DDECLTYPE_FLOAT3, 12, kMeshNormal},
        {D3DDECLUSAGE_TANGENT, D3DDECLTYPE_FLOAT3, 12, kMeshTangent},
        {D3DDECLUSAGE_BINORMAL, D3DDECLTYPE_FLOAT3, 12, kMeshBinormal},
        {D3DDECLUSAGE_TEXCOORD, D3DDECLTYPE_FLOAT2, 8, kMeshTexcoord0},
    };
    uint32_t layout = 0;
    WORD nOffset = 0;
    size_t nNext = 0;
    // Walks the declaration and the table together until the end marker, whose Stream is 0xFF; a
    // declaration without that marker would be read past its end.
    for (const D3DVERTEXELEMENT9* p = pElements; p->Stream != 0xFF; ++p)
    {
        // Skipping rows lets a declaration leave elements out. A repeated or out-of-order usage
        // finds no row ahead of it and runs to the end of the table, which the next test rejects.
        while (nNext < std::size(kKnown) && kKnown[nNext].usage != p->Usage)
            ++nNext;
        // The end-of-table test must come first, since the last one reads kKnown[nNext]. Offsets
        // must leave no gaps: position, normal and texcoord have to sit at 0, 12 and 24, which
        // brings nOffset to 32.
        if (nNext == std::size(kKnown) || p->Stream != 0 || p->UsageIndex != 0 || p->Offset != nOffset ||
            p->Type != kKnown[nNext].type)
            return 0;
        layout |= kKnown[nNext].element;
        nOffset = static_cast<WORD>(nOffset + kKnown[nNext].size);
        ++nNext;
    }
    // A layout without a position counts as unusable, so an empty declaration gives 0 as well.
    return (layout & kMeshPosition) ? layout : 0;
}

// The elements a vertex format names, or 0 for a format with other bits.
uint32_t LayoutOfFVF(DWORD dwFVF)
{
    const DWORD dwKnown = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1;
    // The mask test refuses other position kinds such as pre-transformed XYZRHW. The second test
    // refuses any leftover bit, so D3DFVF_TEX2 (0x200) fails because only 0x100 is known.
    if ((dwFVF & D3DFVF_POSITION_MASK) != D3DFVF_XYZ || (dwFVF & ~dwKnown) != 0)
        return 0;
    uint32_t layout = kMeshPosition;
    if (dwFVF & D3DFVF_NORMAL)
        layout |= kMeshNormal;
    if (dwFVF & D3DFVF_TEX1)
        layout |= kMeshTexcoord0;
    return layout;
}

// Owns the vertices and indices and hands out either pointers into them or copies. The base class
// supplies the reference count, which starts at 1 and belongs to whoever receives the new mesh.
class Mesh final : public D3DXObject<ID3DXMesh>
{
public:
    Mesh(IDirect3DDevice9* pDevice, CpuMesh mesh, DWORD dwOptions)
        : D3DXObject(pDevice), m_Mesh(std::move(mesh)), m_dwOptions(dwOptions)
    {
        // The caller's options may ask for 16-bit indices, but a mesh that does not fit them is
        // switched to 32-bit, as IndexBytes would otherwise cut off the high halves.
        if (!FitsIndex16(m_Mesh))
            m_dwOptions |= D3DXMESH_32BIT;
    }

    CpuMesh& Cpu() { return m_Mesh; }

    DWORD GetNumFaces() override { return m_Mesh.FaceCount(); }
    DWORD GetNumVertices() override { return m_Mesh.VertexCount(); }

    DWORD GetFVF() override
    {
        // One tangent or binormal makes the whole format inexpressible, so 0 is returned rather
        // than a partial format that would give the wrong vertex size.
        if (m_Mesh.Has(kMeshTangent) || m_Mesh.Has(kMeshBinormal))
            return 0;
        return D3DFVF_XYZ | (m_Mesh.Has(kMeshNormal) ? D3DFVF_NORMAL : 0) |
               (m_Mesh.Has(kMeshTexcoord0) ? D3DFVF_TEX1 : 0);
    }

    HRESULT CloneMeshFVF(DWORD dwOptions, DWORD dwFVF, IDirect3DDevice9* pDevice, ID3DXMesh** ppCloneMesh) override
    {
        return CloneToLayout(dwOptions, LayoutOfFVF(dwFVF), pDevice, ppCloneMesh);
    }

    HRESULT CloneMesh(DWORD dwOptions, const D3DVERTEXELEMENT9* pDeclaration, IDirect3DDevice9* pDevice,
                      ID3DXMesh** ppCloneMesh) override
    {
        if (!pDeclaration)
            return D3DERR_INVALIDCALL;
        return CloneToLayout(dwOptions, LayoutOfDeclaration(pDeclaration), pDevice, ppCloneMesh);
    }

    // Each call creates a new managed buffer that the caller must release. It is a snapshot: later
    // changes to the mesh's indices do not reach it.
    HRESULT GetIndexBuffer(IDirect3DIndexBuffer9** ppIB) override
    {
        if (!ppIB)
            return D3DERR_INVALIDCALL;
        const std::vector<uint8_t> bytes = IndexBytes();
        HRESULT hr = m_pDevice->CreateIndexBuffer(static_cast<UINT>(bytes.size()), 0, IndexFormat(), D3DPOOL_MANAGED,
                                                  ppIB, nullptr);
        if (FAILED(hr))
            return hr;
        return FillBuffer(*ppIB, bytes.data(), static_cast<UINT>(bytes.size()));
    }

    // The vertices themselves. Unless the lock is read-only, whatever the caller
    // writes counts as real data, elements added as zeros by a clone included.
    HRESULT LockVertexBuffer(DWORD dwFlags, void** ppData) override
    {
        if (!ppData)
            return D3DERR_INVALIDCALL;
        if (!(dwFlags & D3DLOCK_READONLY))
            m_Mesh.zeroFilled = 0;
        *ppData = m_Mesh.vertices.data();
        return S_OK;
    }

    // Nothing to copy back: the lock handed out the vertex storage itself, so writes have already
    // landed.
    HRESULT UnlockVertexBuffer() override { return S_OK; }

    // The indices in the mesh's index format; what the caller writes there is
    // taken back at the unlock.
    HRESULT LockIndexBuffer(DWORD, void** ppData) override
    {
        if (!ppData)
            return D3DERR_INVALIDCALL;
        // The caller gets a converted copy, not the mesh's own indices. The lock flags are
        // ignored, so the copy is written back at the unlock even after a read-only lock.
        m_LockedIndices = IndexBytes();
        *ppData = m_LockedIndices.data();
        return S_OK;
    }

    // Must follow a LockIndexBuffer, because the loop reads one entry of the locked copy for every
    // index of the mesh.
    HRESULT UnlockIndexBuffer() override
    {
        const bool b32 = IndexFormat() == D3DFMT_INDEX32;
        for (size_t i = 0; i < m_Mesh.indices.size(); ++i)
        {
            // A 32-bit entry is copied whole; a 16-bit one is put together low byte first, so the
            // bytes 0x34, 0x12 give index 0x1234.
            if (b32)
                std::memcpy(&m_Mesh.indices[i], &m_LockedIndices[i * 4], 4);
            else
                m_Mesh.indices[i] = uint32_t(m_LockedIndices[i * 2]) | (uint32_t(m_LockedIndices[i * 2 + 1]) << 8);
        }
        m_LockedIndices.clear();
        return S_OK;
    }

    HRESULT ConvertPointRepsToAdjacency(const DWORD* pPRep, DWORD* pAdjacency) override
    {
        if (!pAdjacency)
            return D3DERR_INVALIDCALL;
        std::vector<uint32_t> pointReps;
        // pPRep must hold one entry per vertex. When it is null the list stays empty, which is how
        // the helper is told that each vertex stands for itself.
        if (pPRep)
            pointReps.assign(pPRep, pPRep + m_Mesh.VertexCount());
        const std::vector<uint32_t> adjacency = AdjacencyFromPointReps(m_Mesh, pointReps);
        std::memcpy(pAdjacency, adjacency.data(), adjacency.size() * sizeof(DWORD));
        return S_OK;
    }

    HRESULT OptimizeInplace(DWORD dwFlags, const DWORD*, DWORD* pAdjacencyOut, DWORD* pFaceRemap,
                            ID3DXBuffer** ppVertexRemap) override
    {
        // Refused before the mesh is touched, so a caller that depends on a remap never ends up
        // with reordered data it cannot follow.
        if (pFaceRemap || ppVertexRemap)
            return D3DXFail(D3DERR_INVALIDCALL, "ID3DXMesh::OptimizeInplace", m_Mesh.sourceName,
                            "face and vertex remaps are not supported");
        if (dwFlags & D3DXMESHOPT_VERTEXCACHE)
        {
            const MeshStatus status = OptimizeVertexCache(m_Mesh);
            if (!status.Ok())
                return MeshFailure(status, "ID3DXMesh::OptimizeInplace");
        }
        // Computed after the reordering, so the adjacency describes the new face order. The
        // caller's input adjacency is not used.
        return pAdjacencyOut ? ConvertPointRepsToAdjacency(nullptr, pAdjacencyOut) : S_OK;
    }

private:
    // Shared end of both clone calls. The source mesh is left as it is, and the new one may live
    // on a different device.
    HRESULT CloneToLayout(DWORD dwOptions, uint32_t layout, IDirect3DDevice9* pDevice, ID3DXMesh** ppCloneMesh)
    {
        if (!ppCloneMesh || !pDevice)
            return D3DERR_INVALIDCALL;
        *ppCloneMesh = nullptr;
        // Both LayoutOf functions return 0 for a format they cannot represent, so the error for
        // either clone call is reported here.
        if (layout == 0)
            return D3DXFail(D3DERR_INVALIDCALL, "ID3DXMesh::CloneMesh", m_Mesh.sourceName,
                            "the vertex format names elements a mesh cannot hold");
        *ppCloneMesh = new Mesh(pDevice, CloneWithLayout(m_Mesh, layout), dwOptions | (m_dwOptions & D3DXMESH_32BIT));
        return S_OK;
    }

    // The single place that decides the index width; locking, unlocking and buffer creation all go
    // through it and so agree on the entry size.
    D3DFORMAT IndexFormat() const { return (m_dwOptions & D3DXMESH_32BIT) ? D3DFMT_INDEX32 : D3DFMT_INDEX16; }

    std::vector<uint8_t> IndexBytes() const
    {
        const size_t nSize = IndexFormat() == D3DFMT_INDEX32 ? 4 : 2;
        std::vector<uint8_t> bytes(m_Mesh.indices.size() * nSize);
        for (size_t i = 0; i < m_Mesh.indices.size(); ++i)
            std::memcpy(&bytes[i * nSize], &m_Mesh.indices[i], nSize);  // little-endian: the low bytes
        return bytes;
    }

    // Takes the pointer by reference so that a failed lock can release the new buffer and null the
    // caller's pointer, leaving nothing to clean up.
    template <typename Buffer>
    static HRESULT FillBuffer(Buffer*& pBuffer, const void* pData, UINT nBytes)
    {
        void* pLocked = nullptr;
        HRESULT hr = pBuffer->Lock(0, 0, &pLocked, 0);
        if (FAILED(hr))
        {
            pBuffer->Release();
            pBuffer = nullptr;
            return hr;
        }
        std::memcpy(pLocked, pData, nBytes);
        pBuffer->Unlock();
        return S_OK;
    }

    CpuMesh m_Mesh;
    // Only the D3DXMESH_32BIT bit is read. Clones inherit it, so a clone of a 32-bit mesh is
    // 32-bit too.
    DWORD m_dwOptions;
    // Filled by LockIndexBuffer and emptied by UnlockIndexBuffer; the pointer given to the caller
    // is valid only in between.
    std::vector<uint8_t> m_LockedIndices;
};

// Gives null for a null pointer or for another implementation of the interface, and the callers
// turn that into D3DERR_INVALIDCALL.
Mesh* OurMesh(ID3DXBaseMesh* pMesh)
{
    return dynamic_cast<Mesh*>(pMesh);
}

}  // namespace

UINT D3DXGetDeclVertexSize(const D3DVERTEXELEMENT9* pDeclaration, DWORD dwStream)
{
    UINT nSize = 0;
    for (const D3DVERTEXELEMENT9* p = pDeclaration; p && p->Stream != 0xFF; ++p)
    {
        // Taking the maximum makes the element order irrelevant: FLOAT3 at 0, FLOAT3 at 12 and
        // FLOAT2 at 24 end at 12, 24 and 32, giving 32. A null declaration or an unused stream
        // gives 0.
        if (p->Stream == dwStream)
            nSize = std::max(nSize, UINT(p->Offset) + DeclTypeSize(p->Type));
    }
    return nSize;
}

HRESULT D3DXLoadMeshFromXW(LPCWSTR pFilename, DWORD dwOptions, IDirect3DDevice9* pDevice, ID3DXBuffer** ppAdjacency,
                           ID3DXBuffer** ppMaterials, ID3DXBuffer** ppEffectInstances, DWORD* pNumMaterials,
                           ID3DXMesh** ppMesh)
{
    const char* szFunction = "D3DXLoadMeshFromXW";
    const std::string path = PathFromWide(pFilename);
    if (!pDevice || !ppMesh)
        return D3DERR_INVALIDCALL;
    *ppMesh = nullptr;
    // Unsupported outputs are refused outright, so a caller never goes on to read a pointer or
    // count that was not filled in.
    if (ppAdjacency || ppMaterials || ppEffectInstances || pNumMaterials)
        return D3DXFail(D3DERR_INVALIDCALL, szFunction, path,
                        "adjacency, materials and effect instances are not supported");

    std::string bytes, reason;
    const HRESULT hr = ReadWholeFile(path, kMaxMeshFileBytes, &bytes, &reason);
    if (FAILED(hr))
        return D3DXFail(hr, szFunction, path, reason);
    CpuMesh mesh;
    const MeshStatus status =
        LoadMeshFromXMemory(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), path, mesh);
    if (!status.Ok())
        return MeshFailure(status, szFunction);
    *ppMesh = new Mesh(pDevice, std::move(mesh), dwOptions);
    return S_OK;
}

// The adjacency argument is ignored; the normals are worked out from the mesh alone.
HRESULT D3DXComputeNormals(ID3DXBaseMesh* pMesh, const DWORD*)
{
    Mesh* pOurs = OurMesh(pMesh);
    if (!pOurs)
        return D3DERR_INVALIDCALL;
    const MeshStatus status = ComputeNormals(pOurs->Cpu());
    return status.Ok() ? S_OK : MeshFailure(status, "D3DXComputeNormals");
}

HRESULT D3DXComputeTangent(ID3DXMesh* pMesh, DWORD dwTexStage, DWORD dwTangentIndex, DWORD dwBinormIndex, DWORD,
                           const DWORD*)
{
    Mesh* pOurs = OurMesh(pMesh);
    // Only the first texture stage and the first tangent and binormal can exist in a mesh here, so
    // any other index is an invalid call. The wrap and adjacency arguments are ignored.
    if (!pOurs || dwTexStage != 0 || dwTangentIndex != 0 || dwBinormIndex != 0)
        return D3DERR_INVALIDCALL;
    const MeshStatus status = ComputeTangents(pOurs->Cpu());
    return status.Ok() ? S_OK : MeshFailure(status, "D3DXComputeTangent");
}
