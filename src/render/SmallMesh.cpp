#include "render/SmallMesh.h"

#include <meshoptimizer.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// The indices of a locked index buffer, widened to 32 bits.
std::vector<uint32_t> ReadIndices(const void* pLocked, DWORD dwNumIndices, bool b16Bit)
{
    std::vector<uint32_t> indices(dwNumIndices);
    for (DWORD i = 0; i < dwNumIndices; ++i)
        indices[i] = b16Bit ? static_cast<const uint16_t*>(pLocked)[i] : static_cast<const uint32_t*>(pLocked)[i];
    return indices;
}

// One line on stderr for a mesh the small mesh cannot be made from.
HRESULT SmallMeshFailure(const std::string& reason)
{
    std::fprintf(stderr, "Veloran: no small mesh can be made from the agent mesh: %s\n", reason.c_str());
    return D3DERR_INVALIDCALL;
}

HRESULT ReadMeshIndices(IDirect3DIndexBuffer9* pMeshIB, DWORD dwNumIndices, std::vector<uint32_t>* pIndices,
                        D3DFORMAT* pFormat)
{
    D3DINDEXBUFFER_DESC desc;
    HRESULT hr = pMeshIB->GetDesc(&desc);
    if (FAILED(hr))
        return hr;
    const UINT nIndexBytes = desc.Format == D3DFMT_INDEX16 ? 2 : 4;
    if (desc.Size / nIndexBytes < dwNumIndices)
        return SmallMeshFailure("its index buffer holds fewer than " + std::to_string(dwNumIndices) + " indices");
    void* pLocked = nullptr;
    if (FAILED(hr = pMeshIB->Lock(0, 0, &pLocked, D3DLOCK_READONLY)))
        return hr;
    *pIndices = ReadIndices(pLocked, dwNumIndices, desc.Format == D3DFMT_INDEX16);
    *pFormat = desc.Format;
    return pMeshIB->Unlock();
}

// Whether the vertex buffer holds dwNumVertices vertices of nStride bytes, each
// starting with its position.
HRESULT CheckVertexBuffer(IDirect3DVertexBuffer9* pMeshVB, DWORD dwNumVertices, UINT nStride)
{
    D3DVERTEXBUFFER_DESC desc;
    const HRESULT hr = pMeshVB->GetDesc(&desc);
    if (FAILED(hr))
        return hr;
    if (nStride < 3 * sizeof(float) || desc.Size / nStride < dwNumVertices)
        return SmallMeshFailure("its vertex buffer holds fewer than " + std::to_string(dwNumVertices) +
                                " vertices of a position or more");
    return S_OK;
}

HRESULT WriteIndices(IDirect3DDevice9* pDevice, const std::vector<uint32_t>& indices, D3DFORMAT format,
                     IDirect3DIndexBuffer9** ppIB)
{
    const bool b16Bit = format == D3DFMT_INDEX16;
    const UINT nBytes = static_cast<UINT>(indices.size() * (b16Bit ? 2 : 4));
    HRESULT hr = pDevice->CreateIndexBuffer(nBytes, D3DUSAGE_WRITEONLY, format, D3DPOOL_DEFAULT, ppIB, nullptr);
    if (FAILED(hr))
        return hr;
    void* pLocked = nullptr;
    if (FAILED(hr = (*ppIB)->Lock(0, 0, &pLocked, 0)))
    {
        (*ppIB)->Release();
        *ppIB = nullptr;
        return hr;
    }
    for (size_t i = 0; i < indices.size(); ++i)
    {
        if (b16Bit)
            static_cast<uint16_t*>(pLocked)[i] = static_cast<uint16_t>(indices[i]);
        else
            static_cast<uint32_t*>(pLocked)[i] = indices[i];
    }
    return (*ppIB)->Unlock();
}

// The mesh with every set of vertices at one position made one: the
// simplifier keeps seams where vertices share a position but not their normal
// or texture coordinate, and the agent mesh has one at every hard edge, so as
// it is it cannot go below 30 triangles. Each welded vertex takes back the
// attributes of the first vertex at its place.
struct Welded
{
    std::vector<float> unweldedPositions;  // three floats a vertex, as given
    std::vector<float> positions;          // three floats a welded vertex
    std::vector<uint32_t> remap;           // vertex to welded vertex
    std::vector<uint32_t> firstOf;         // welded vertex to its first vertex
    std::vector<uint32_t> indices;         // the triangles over welded vertices
    size_t nVertices = 0;
};

Welded WeldByPosition(const uint32_t* pIndices, size_t nIndices, const void* pPositions, size_t nVertices,
                      size_t nStride)
{
    Welded welded;
    welded.unweldedPositions.resize(3 * nVertices);
    for (size_t i = 0; i < nVertices; ++i)
        std::memcpy(&welded.unweldedPositions[3 * i], static_cast<const uint8_t*>(pPositions) + i * nStride,
                    3 * sizeof(float));
    welded.remap.resize(nVertices);
    welded.nVertices = meshopt_generateVertexRemap(welded.remap.data(), nullptr, nVertices,
                                                   welded.unweldedPositions.data(), nVertices, 3 * sizeof(float));
    welded.firstOf.assign(welded.nVertices, 0);
    for (size_t i = nVertices; i-- > 0;)
        welded.firstOf[welded.remap[i]] = static_cast<uint32_t>(i);
    welded.positions.resize(3 * welded.nVertices);
    meshopt_remapVertexBuffer(welded.positions.data(), welded.unweldedPositions.data(), nVertices, 3 * sizeof(float),
                              welded.remap.data());
    welded.indices.resize(nIndices);
    meshopt_remapIndexBuffer(welded.indices.data(), pIndices, nIndices, welded.remap.data());
    return welded;
}

// Whether the triangle at index i has a twin over the same three places wound
// the other way: a side of a thin two-sided plate (a fin). The simplifier's
// error sees no loss in folding a flat plate away, so plates are simplified
// apart from the rest.
bool HasReversedTwin(const std::vector<uint32_t>& indices, size_t i)
{
    const uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
    for (size_t j = 0; j + 2 < indices.size(); j += 3)
    {
        const uint32_t x = indices[j], y = indices[j + 1], z = indices[j + 2];
        if ((x == a && y == c && z == b) || (x == c && y == b && z == a) || (x == b && y == a && z == c))
            return true;
    }
    return false;
}

// The simplifier toward nTargetTriangles over positions of three floats, the
// error unbounded: it stops at the target or where no edge can collapse without
// breaking the surface. Triangles no more than the target are already there:
// the simplifier must not be asked for more than it is given.
SimplifiedTriangles Simplify(const std::vector<uint32_t>& indices, const std::vector<float>& positions,
                             size_t nVertices, size_t nTargetTriangles)
{
    SimplifiedTriangles result;
    if (indices.size() / 3 <= nTargetTriangles)
    {
        result.indices = indices;
        return result;
    }
    result.indices.resize(indices.size());
    const size_t nKept =
        meshopt_simplify(result.indices.data(), indices.data(), indices.size(), positions.data(), nVertices,
                         3 * sizeof(float), 3 * nTargetTriangles, 1.0f, 0, &result.fRelativeError);
    result.indices.resize(nKept);
    return result;
}

}  // namespace

bool AreTrianglesOver(const uint32_t* pIndices, size_t nIndices, size_t nVertices)
{
    return nIndices % 3 == 0 &&
           std::all_of(pIndices, pIndices + nIndices, [nVertices](uint32_t i) { return i < nVertices; });
}

SimplifiedTriangles SimplifyTriangles(const uint32_t* pIndices, size_t nIndices, const void* pPositions,
                                      size_t nVertices, size_t nStride, size_t nTargetTriangles)
{
    SimplifiedTriangles result;
    if (!AreTrianglesOver(pIndices, nIndices, nVertices) || nStride < 3 * sizeof(float))
        return result;
    if (nIndices / 3 <= nTargetTriangles)
    {
        result.indices.assign(pIndices, pIndices + nIndices);
        return result;
    }
    const Welded welded = WeldByPosition(pIndices, nIndices, pPositions, nVertices, nStride);
    std::vector<uint32_t> plates, solid;
    for (size_t i = 0; i + 2 < nIndices; i += 3)
    {
        std::vector<uint32_t>& part = HasReversedTwin(welded.indices, i) ? plates : solid;
        part.insert(part.end(), pIndices + i, pIndices + i + 3);
    }
    // A plate's two sides keep their own vertices: each side is simplified on its
    // own border, to half its triangles.
    result = Simplify(plates, welded.unweldedPositions, nVertices, plates.size() / 6);
    const size_t nPlateTriangles = result.indices.size() / 3;
    const size_t nSolidTarget = nTargetTriangles > nPlateTriangles ? nTargetTriangles - nPlateTriangles : 1;
    // A solid already within its target keeps its own vertices, seams and all.
    if (solid.size() / 3 <= nSolidTarget)
    {
        result.indices.insert(result.indices.end(), solid.begin(), solid.end());
        return result;
    }
    std::vector<uint32_t> weldedSolid(solid.size());
    for (size_t i = 0; i < solid.size(); ++i)
        weldedSolid[i] = welded.remap[solid[i]];
    SimplifiedTriangles solidPart = Simplify(weldedSolid, welded.positions, welded.nVertices, nSolidTarget);
    for (uint32_t index : solidPart.indices)
        result.indices.push_back(welded.firstOf[index]);
    result.fRelativeError = std::max(result.fRelativeError, solidPart.fRelativeError);
    return result;
}

HRESULT CreateSmallMeshIndices(IDirect3DDevice9* pDevice, IDirect3DVertexBuffer9* pMeshVB, DWORD dwNumVertices,
                               UINT nStride, IDirect3DIndexBuffer9* pMeshIB, DWORD dwNumIndices,
                               IDirect3DIndexBuffer9** ppSmallIB, DWORD* pdwNumSmallIndices, float* pfRelativeError)
{
    *ppSmallIB = nullptr;
    *pdwNumSmallIndices = 0;
    if (pfRelativeError)
        *pfRelativeError = 0.0f;
    std::vector<uint32_t> indices;
    D3DFORMAT format = D3DFMT_INDEX16;
    HRESULT hr = ReadMeshIndices(pMeshIB, dwNumIndices, &indices, &format);
    if (FAILED(hr))
        return hr;
    if (FAILED(hr = CheckVertexBuffer(pMeshVB, dwNumVertices, nStride)))
        return hr;
    if (!AreTrianglesOver(indices.data(), indices.size(), dwNumVertices))
        return SmallMeshFailure("its indices do not make whole triangles over its " + std::to_string(dwNumVertices) +
                                " vertices");
    // A mesh of no more triangles than the small one has is its own small mesh.
    if (indices.size() / 3 <= kSmallMeshTriangles)
        return S_OK;
    void* pVertices = nullptr;
    if (FAILED(hr = pMeshVB->Lock(0, 0, &pVertices, D3DLOCK_READONLY)))
        return hr;
    const SimplifiedTriangles small =
        SimplifyTriangles(indices.data(), indices.size(), pVertices, dwNumVertices, nStride, kSmallMeshTriangles);
    pMeshVB->Unlock();
    if (small.indices.empty() || small.indices.size() >= indices.size())
        return S_OK;
    if (FAILED(hr = WriteIndices(pDevice, small.indices, format, ppSmallIB)))
        return hr;
    *pdwNumSmallIndices = static_cast<DWORD>(small.indices.size());
    if (pfRelativeError)
        *pfRelativeError = small.fRelativeError;
    return S_OK;
}
