// Which agents lie too far from the eye for their mesh to show: those whose
// mesh, its bounding sphere carried through the projection and the viewport,
// would cover less than kFarAgentPixels of radius on screen. Those are drawn
// as one point each, which costs a small part of the mesh's triangles.
#pragma once

#include "platform/d3dx9/d3dx9.h"

// About the radius at which the mesh's shading has blurred to its average
// colour, while its outline still spans a few pixels.
constexpr float kFarAgentPixels = 2.0f;

// The test for one frame: an agent is far when its depth along the view's axis
// exceeds fFarDepth.
struct FarAgentTest
{
    D3DXVECTOR3 vDepthAxis;
    float fDepthOffset = 0.0f;
    float fFarDepth = 0.0f;
};

// The test of a frame seen through mView and the perspective mProj on a
// viewport nViewportHeight pixels high, for a mesh of bounding radius
// fMeshRadius; with bPoints false no agent is far.
FarAgentTest MakeFarAgentTest(const D3DXMATRIX& mView, const D3DXMATRIX& mProj, UINT nViewportHeight, float fMeshRadius,
                              bool bPoints);

inline bool IsFarAgent(const FarAgentTest& test, const D3DXVECTOR3& vPosition)
{
    return D3DXVec3Dot(&test.vDepthAxis, &vPosition) + test.fDepthOffset > test.fFarDepth;
}

// The radius about the mesh's origin of the sphere round all its vertices, read
// from the positions that open each vertex of the buffer; 0 when it cannot be
// read.
float MeshBoundingRadius(IDirect3DVertexBuffer9* pMeshVB, DWORD dwNumVertices, UINT nVertexStride);
