/*
 * Loads a mesh file and copies its vertices and indices into buffers of their own. PrepareMesh
 * works on a managed mesh object, which it replaces with clones as the layout changes;
 * CopyVertices and CopyIndices then read the final one. The steps depend on their order, as the
 * vertex copy assumes the mesh already has the declaration's layout. LoadMesh owns the clean-up:
 * the helpers may return early with a mesh or buffer already made, and it releases what they
 * leave.
 */
#include "render/LoadMesh.h"

#include "platform/d3dx9/d3dx9.h"
#include "platform/dxut/dxut.h"
#include "render/SafeRelease.h"

#include <cstring>
#include <memory>
#include <new>

namespace {

// Three words per face: the neighbour across each edge.
std::unique_ptr<DWORD[]> BuildAdjacency(ID3DXMesh* pMesh)
{
    // A failed allocation gives a null pointer instead of an exception, which PrepareMesh turns
    // into E_OUTOFMEMORY.
    std::unique_ptr<DWORD[]> adjacency(new (std::nothrow) DWORD[3 * size_t(pMesh->GetNumFaces())]);
    if (adjacency)
        pMesh->ConvertPointRepsToAdjacency(nullptr, adjacency.get());
    return adjacency;
}

// Replaces the mesh by its clone when the clone succeeded.
HRESULT ReplaceWithClone(ID3DXMesh*& pMesh, HRESULT hrClone, ID3DXMesh* pClone)
{
    // On failure pMesh still holds the old mesh, so the caller always has exactly one to release.
    if (FAILED(hrClone))
        return hrClone;
    pMesh->Release();
    pMesh = pClone;
    return S_OK;
}

HRESULT CopyVertices(IDirect3DDevice9* pDevice, ID3DXMesh* pMesh, UINT nVertexSize, IDirect3DVertexBuffer9** ppVB)
{
    // The byte count is right for both sides only if nVertexSize is the mesh's own vertex size,
    // which the clone to the same declaration ensures.
    const UINT nBytes = pMesh->GetNumVertices() * nVertexSize;
    // Buffers in the default pool do not survive a device reset, so they must be released before
    // one and loaded again after it.
    HRESULT hr = pDevice->CreateVertexBuffer(nBytes, D3DUSAGE_WRITEONLY, 0, D3DPOOL_DEFAULT, ppVB, nullptr);
    if (FAILED(hr))
        return hr;
    void* pDest = nullptr;
    void* pSource = nullptr;
    if (FAILED(hr = (*ppVB)->Lock(0, 0, &pDest, 0)))
        return hr;
    if (FAILED(hr = pMesh->LockVertexBuffer(D3DLOCK_READONLY, &pSource)))
    {
        (*ppVB)->Unlock();
        return hr;
    }
    std::memcpy(pDest, pSource, nBytes);
    pMesh->UnlockVertexBuffer();
    return (*ppVB)->Unlock();
}

HRESULT CopyIndices(IDirect3DDevice9* pDevice, ID3DXMesh* pMesh, IDirect3DIndexBuffer9** ppIB, DWORD* pdwNumIndices)
{
    IDirect3DIndexBuffer9* pMeshIB = nullptr;
    HRESULT hr = pMesh->GetIndexBuffer(&pMeshIB);
    if (FAILED(hr))
        return hr;
    D3DINDEXBUFFER_DESC desc;
    hr = pMeshIB->GetDesc(&desc);
    // GetIndexBuffer added a reference; it is dropped before the result is tested so that both
    // outcomes give it back.
    pMeshIB->Release();
    if (FAILED(hr))
        return hr;

    // The count comes from the buffer's size: 7200 bytes of 16-bit indices are 3600 indices, which
    // LoadMesh reports as 1200 faces.
    const UINT nIndexSize = desc.Format == D3DFMT_INDEX16 ? 2 : 4;
    *pdwNumIndices = desc.Size / nIndexSize;
    const UINT nBytes = *pdwNumIndices * nIndexSize;
    if (FAILED(hr =
                   pDevice->CreateIndexBuffer(nBytes, D3DUSAGE_WRITEONLY, desc.Format, D3DPOOL_DEFAULT, ppIB, nullptr)))
        return hr;
    void* pSource = nullptr;
    void* pDest = nullptr;
    if (FAILED(hr = pMesh->LockIndexBuffer(D3DLOCK_READONLY, &pSource)))
        return hr;
    if (FAILED(hr = (*ppIB)->Lock(0, 0, &pDest, 0)))
    {
        pMesh->UnlockIndexBuffer();
        return hr;
    }
    std::memcpy(pDest, pSource, nBytes);
    pMesh->UnlockIndexBuffer();
    return (*ppIB)->Unlock();
}

// The preparation from the file to the declaration's layout, every step tested.
HRESULT PrepareMesh(IDirect3DDevice9* pDevice, LPCWSTR szPath, const D3DVERTEXELEMENT9* pDeclaration, ID3DXMesh*& pMesh)
{
    HRESULT hr = D3DXLoadMeshFromXW(szPath, D3DXMESH_MANAGED, pDevice, nullptr, nullptr, nullptr, nullptr, &pMesh);
    if (FAILED(hr))
        return hr;

    // A file without normals first gets room for them through a clone, and only then are they
    // computed; the tangents at the end need them.
    if (!(pMesh->GetFVF() & D3DFVF_NORMAL))
    {
        ID3DXMesh* pClone = nullptr;
        hr = pMesh->CloneMeshFVF(D3DXMESH_MANAGED, pMesh->GetFVF() | D3DFVF_NORMAL, pDevice, &pClone);
        if (FAILED(hr = ReplaceWithClone(pMesh, hr, pClone)) || FAILED(hr = D3DXComputeNormals(pMesh, nullptr)))
            return hr;
    }

    std::unique_ptr<DWORD[]> adjacency = BuildAdjacency(pMesh);
    if (!adjacency)
        return E_OUTOFMEMORY;
    if (FAILED(hr = pMesh->OptimizeInplace(D3DXMESHOPT_VERTEXCACHE, adjacency.get(), nullptr, nullptr, nullptr)))
        return hr;

    ID3DXMesh* pClone = nullptr;
    hr = pMesh->CloneMesh(D3DXMESH_MANAGED, pDeclaration, pDevice, &pClone);
    if (FAILED(hr = ReplaceWithClone(pMesh, hr, pClone)))
        return hr;

    // The optimisation reordered the faces, so the earlier adjacency no longer matches and is
    // built anew.
    adjacency = BuildAdjacency(pMesh);
    if (!adjacency)
        return E_OUTOFMEMORY;
    // Fills the tangents and binormals, for which the clone only made room, from texture
    // coordinate set 0.
    return D3DXComputeTangent(pMesh, 0, 0, 0, 0, adjacency.get());
}

}  // namespace

HRESULT LoadMesh(IDirect3DDevice9* pDevice, LPCWSTR szFileName, const D3DVERTEXELEMENT9* pDeclaration,
                 IDirect3DVertexBuffer9** ppVB, IDirect3DIndexBuffer9** ppIB, DWORD* pdwNumFaces, DWORD* pdwNumVertices,
                 DWORD* pdwNumIndices)
{
    WCHAR szPath[MAX_PATH];
    HRESULT hr = DXUTFindDXSDKMediaFileCch(szPath, MAX_PATH, szFileName);
    if (FAILED(hr))
        return hr;

    ID3DXMesh* pMesh = nullptr;
    DWORD dwNumIndices = 0;
    hr = PrepareMesh(pDevice, szPath, pDeclaration, pMesh);
    if (SUCCEEDED(hr))
        hr = CopyVertices(pDevice, pMesh, D3DXGetDeclVertexSize(pDeclaration, 0), ppVB);
    if (SUCCEEDED(hr))
        hr = CopyIndices(pDevice, pMesh, ppIB, &dwNumIndices);

    // The count must be read before the mesh is released; the mesh is null when loading itself
    // failed.
    const DWORD dwNumVertices = pMesh ? pMesh->GetNumVertices() : 0;
    SafeRelease(pMesh);
    if (FAILED(hr))
    {
        // Both outputs are released whichever step failed, even if it came before their creation,
        // so the caller must pass in pointers that start as null.
        SafeRelease(*ppVB);
        SafeRelease(*ppIB);
        return hr;
    }
    *pdwNumFaces = dwNumIndices / 3;
    *pdwNumVertices = dwNumVertices;
    *pdwNumIndices = dwNumIndices;
    return S_OK;
}
