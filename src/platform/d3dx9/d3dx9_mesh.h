// ID3DXMesh and the mesh functions: meshes read from DirectX .x files, cloned to
// a vertex format or declaration, given normals and tangents, and reordered for
// the vertex cache. A mesh keeps its vertices and indices in memory; its device
// buffers are made when asked for.
#pragma once

#include "platform/d3d9/d3d9.h"

constexpr DWORD D3DXMESH_32BIT = 0x001;
constexpr DWORD D3DXMESH_MANAGED = 0x220;
constexpr DWORD D3DXMESHOPT_VERTEXCACHE = 0x04000000;

struct ID3DXBuffer;
struct ID3DXMesh;

struct ID3DXBaseMesh : IUnknown
{
    virtual DWORD GetNumFaces() = 0;
    virtual DWORD GetNumVertices() = 0;
    // The vertex format, or 0 when the vertices carry elements no FVF names
    // (tangents, binormals).
    virtual DWORD GetFVF() = 0;
    // The vertices in another format: elements of both are copied, new ones
    // are zero. Position, normal and one 2D texture coordinate can be named.
    virtual HRESULT CloneMeshFVF(DWORD dwOptions, DWORD dwFVF, IDirect3DDevice9* pDevice, ID3DXMesh** ppCloneMesh) = 0;
    // The same for a declaration of stream 0 whose elements are, in this order
    // and packed, a subset of POSITION, NORMAL, TANGENT, BINORMAL (FLOAT3) and
    // TEXCOORD0 (FLOAT2).
    virtual HRESULT CloneMesh(DWORD dwOptions, const D3DVERTEXELEMENT9* pDeclaration, IDirect3DDevice9* pDevice,
                              ID3DXMesh** ppCloneMesh) = 0;
    virtual HRESULT GetIndexBuffer(IDirect3DIndexBuffer9** ppIB) = 0;
    virtual HRESULT LockVertexBuffer(DWORD dwFlags, void** ppData) = 0;
    virtual HRESULT UnlockVertexBuffer() = 0;
    virtual HRESULT LockIndexBuffer(DWORD dwFlags, void** ppData) = 0;
    virtual HRESULT UnlockIndexBuffer() = 0;
    // Three words per face: the face across each edge, or 0xFFFFFFFF. Null
    // point representatives mean every vertex stands for itself.
    virtual HRESULT ConvertPointRepsToAdjacency(const DWORD* pPRep, DWORD* pAdjacency) = 0;
};

struct ID3DXMesh : ID3DXBaseMesh
{
    // D3DXMESHOPT_VERTEXCACHE: faces reordered for the post-transform cache,
    // vertices in the order the faces first use them. Remaps are not offered.
    virtual HRESULT OptimizeInplace(DWORD dwFlags, const DWORD* pAdjacencyIn, DWORD* pAdjacencyOut, DWORD* pFaceRemap,
                                    ID3DXBuffer** ppVertexRemap) = 0;
};

// The size of one vertex of the given stream of a declaration: the end of its
// furthest element.
UINT D3DXGetDeclVertexSize(const D3DVERTEXELEMENT9* pDeclaration, DWORD dwStream);

// Reads the file (text or binary) as one mesh: every part placed by its frame,
// materials ignored. Adjacency, materials and effect instances are not offered:
// their out-pointers must be null.
HRESULT D3DXLoadMeshFromXW(LPCWSTR pFilename, DWORD dwOptions, IDirect3DDevice9* pDevice, ID3DXBuffer** ppAdjacency,
                           ID3DXBuffer** ppMaterials, ID3DXBuffer** ppEffectInstances, DWORD* pNumMaterials,
                           ID3DXMesh** ppMesh);

// Smooth vertex normals into a mesh that has a normal element.
HRESULT D3DXComputeNormals(ID3DXBaseMesh* pMesh, const DWORD* pAdjacency);

// Tangents and binormals from positions and the texture coordinates of stage 0
// (tangent along +u, binormal along +v). Fails with a message when the mesh has
// no texture coordinates or no tangent and binormal elements.
HRESULT D3DXComputeTangent(ID3DXMesh* pMesh, DWORD dwTexStage, DWORD dwTangentIndex, DWORD dwBinormIndex, DWORD dwWrap,
                           const DWORD* pAdjacency);
