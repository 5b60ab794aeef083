// The agents' device resources: the mesh's vertex stream (stream 0) and the
// per-agent records (stream 1) with their declarations, the effect and the
// mesh's two textures, and how each is made.
#pragma once

#include "platform/d3dx9/d3dx9.h"

// A vertex of the prepared agent mesh.
struct MeshVertex
{
    FLOAT position[3];
    FLOAT normal[3];
    FLOAT tangent[3];
    FLOAT binormal[3];
    FLOAT texCoord[2];
};
static_assert(sizeof(MeshVertex) == 56, "the mesh vertex is 56 bytes");

// One agent: the first three columns of its world matrix, then its colour.
struct InstanceData
{
    FLOAT column0[4];
    FLOAT column1[4];
    FLOAT column2[4];
    FLOAT color[4];
};
static_assert(sizeof(InstanceData) == 64, "the instance record is 64 bytes");

// One far agent, drawn as a point: its position and its group's colour.
struct PointData
{
    FLOAT position[3];
    D3DCOLOR color;
};
static_assert(sizeof(PointData) == 16, "the point record is 16 bytes");

// Stream 0 alone: the per-agent drawing path.
extern const D3DVERTEXELEMENT9 g_MeshVertexElements[];
// Stream 0 and stream 1: the instanced drawing path.
extern const D3DVERTEXELEMENT9 g_InstanceVertexElements[];
// Stream 0 of PointData records: the far agents' points.
extern const D3DVERTEXELEMENT9 g_PointVertexElements[];

// What a draw of the agents reads. The program's device callbacks hold these
// objects in globals and pass them in; a missing object draws nothing.
struct AgentResources
{
    ID3DXEffect* pEffect = nullptr;
    IDirect3DVertexDeclaration9* pInstanceDecl = nullptr;
    IDirect3DVertexDeclaration9* pMeshDecl = nullptr;
    IDirect3DVertexBuffer9* pMeshVB = nullptr;
    IDirect3DIndexBuffer9* pMeshIB = nullptr;
    IDirect3DVertexBuffer9* pInstanceVB = nullptr;
    IDirect3DVertexDeclaration9* pPointDecl = nullptr;
    IDirect3DVertexBuffer9* pPointVB = nullptr;  // null unless far agents are points
    IDirect3DTexture9* pSplatTexture = nullptr;  // null unless far agents are splatted
    IDirect3DTexture9* pMeshTexture = nullptr;
    IDirect3DTexture9* pMeshBumpTexture = nullptr;
    DWORD dwNumMeshVertices = 0;
    DWORD dwNumMeshIndices = 0;
    // The small mesh over pMeshVB; agents whose look is the small mesh are
    // drawn with the full one while it is missing, as it is for a mesh too
    // small to simplify.
    IDirect3DIndexBuffer9* pSmallMeshIB = nullptr;
    DWORD dwNumSmallMeshIndices = 0;
};

// A dynamic, write-only buffer of one InstanceData record per agent, refilled
// every frame through a discarding lock. On failure *ppVB stays null.
HRESULT CreateInstanceBuffer(IDirect3DDevice9* pDevice, int nAgents, IDirect3DVertexBuffer9** ppVB);

// As CreateInstanceBuffer, of one PointData record per agent.
HRESULT CreatePointBuffer(IDirect3DDevice9* pDevice, int nAgents, IDirect3DVertexBuffer9** ppVB);

// The agents' effect (szName found by the media search).
HRESULT LoadAgentEffect(IDirect3DDevice9* pDevice, LPCWSTR szName, ID3DXEffect** ppEffect);

// A texture of the agent mesh (szName found by the media search).
HRESULT LoadAgentTexture(IDirect3DDevice9* pDevice, LPCWSTR szName, IDirect3DTexture9** ppTexture);

// The effect's constants that hold for every frame: the ambient colour.
HRESULT SetAgentAmbient(ID3DXEffect* pEffect);
