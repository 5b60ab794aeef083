// The agent mesh with far fewer triangles, for agents a few pixels across: made
// once at load by meshoptimizer's simplifier from the full mesh's own triangles
// and drawn over the same vertex buffer, so that only the index buffer and its
// count differ between the two.
#pragma once

#include "platform/d3d9/d3d9.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// About the triangles at which the simplifier still keeps the agent's outline:
// wings, tail and nose.
constexpr size_t kSmallMeshTriangles = 14;

// A simplified triangle list and the simplifier's error: the largest distance
// of the simplified surface from the full one, as a share of the mesh's extent.
struct SimplifiedTriangles
{
    std::vector<uint32_t> indices;
    float fRelativeError = 0.0f;
};

// Whether the nIndices indices make whole triangles over nVertices vertices:
// what the simplifier and meshoptimizer's remaps require of them.
bool AreTrianglesOver(const uint32_t* pIndices, size_t nIndices, size_t nVertices);

// Simplifies the nIndices indices of triangles over nVertices positions (three
// floats at the start of every nStride bytes of pPositions) toward
// nTargetTriangles triangles, with the error unbounded: the simplifier stops at
// the target or where no edge can collapse without breaking the surface.
// Triangles no more than the target come back as they are; indices that are
// not whole triangles over the vertices, or a stride narrower than a position,
// give no triangles at all.
SimplifiedTriangles SimplifyTriangles(const uint32_t* pIndices, size_t nIndices, const void* pPositions,
                                      size_t nVertices, size_t nStride, size_t nTargetTriangles);

// The index buffer of the small mesh, for the mesh in pMeshVB (dwNumVertices
// vertices of nStride bytes) and pMeshIB (dwNumIndices indices), in pMeshIB's
// index format. A mesh that the simplifier cannot bring to fewer triangles
// (one of kSmallMeshTriangles or fewer among them) is its own small mesh: then
// S_OK, no buffer and a count of 0. Buffers that do not hold those counts, or
// indices that do not make triangles over the vertices, fail with
// D3DERR_INVALIDCALL and one line on stderr. On failure nothing is created and
// the failing step's code is returned; *pfRelativeError, when given, receives
// the simplifier's error.
HRESULT CreateSmallMeshIndices(IDirect3DDevice9* pDevice, IDirect3DVertexBuffer9* pMeshVB, DWORD dwNumVertices,
                               UINT nStride, IDirect3DIndexBuffer9* pMeshIB, DWORD dwNumIndices,
                               IDirect3DIndexBuffer9** ppSmallIB, DWORD* pdwNumSmallIndices, float* pfRelativeError);
