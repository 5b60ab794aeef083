// How each agent is drawn in a frame. With points asked, an agent whose mesh,
// its bounding sphere carried through the projection and the viewport, would
// cover less than kFarAgentPixels of radius on screen is drawn as one point,
// which costs a small part of the mesh's triangles, and an agent whose sphere
// lies wholly outside the view is not drawn at all, since nothing of it could
// show. Between that line and kSmallAgentPixels an agent is drawn with the
// small mesh, a few of the full mesh's triangles round the same outline.
// Otherwise every agent is a mesh.
#pragma once

#include "platform/d3dx9/d3dx9.h"

#include <cstdint>

// About the radius at which the mesh's shading has blurred to its average
// colour, while its outline still spans a few pixels.
constexpr float kFarAgentPixels = 2.0f;
// About the radius below which the full mesh's finer triangles fall within a
// pixel of the small mesh's outline.
constexpr float kSmallAgentPixels = 8.0f;

enum class AgentLook : uint8_t
{
    Mesh,
    Point,
    Unseen,
    SmallMesh,
};

// A plane of the view: a point p lies Distance(p) inside it (outside when
// negative).
struct ViewPlane
{
    D3DXVECTOR3 vNormal;
    float fOffset = 0.0f;

    float Distance(const D3DXVECTOR3& p) const { return D3DXVec3Dot(&vNormal, &p) + fOffset; }
};

// The test for one frame: an agent is unseen when its sphere lies outside one
// of the four planes through the eye and the view's edges (which also holds
// everything behind the eye), and otherwise far when its depth along the
// view's axis exceeds fFarDepth, and small when it exceeds fSmallDepth. The near and far planes are left to the
// device's clipping: a plane taken from the projection's depth row would be
// as imprecise as that row's small differences.
struct AgentLookTest
{
    bool bPoints = false;
    float fMeshRadius = 0.0f;
    D3DXVECTOR3 vDepthAxis;
    float fDepthOffset = 0.0f;
    float fFarDepth = 0.0f;
    float fSmallDepth = 0.0f;
    ViewPlane viewPlanes[4];
};

// The test of a frame seen through mView and the perspective mProj on a
// viewport nViewportHeight pixels high, for a mesh of bounding radius
// fMeshRadius; with bPoints false every agent is a mesh.
AgentLookTest MakeAgentLookTest(const D3DXMATRIX& mView, const D3DXMATRIX& mProj, UINT nViewportHeight,
                                float fMeshRadius, bool bPoints);

inline AgentLook LookOf(const AgentLookTest& test, const D3DXVECTOR3& vPosition)
{
    if (!test.bPoints)
        return AgentLook::Mesh;
    for (const ViewPlane& plane : test.viewPlanes)
    {
        if (plane.Distance(vPosition) < -test.fMeshRadius)
            return AgentLook::Unseen;
    }
    const float fDepth = D3DXVec3Dot(&test.vDepthAxis, &vPosition) + test.fDepthOffset;
    if (fDepth > test.fFarDepth)
        return AgentLook::Point;
    return fDepth > test.fSmallDepth ? AgentLook::SmallMesh : AgentLook::Mesh;
}

// The radius about the mesh's origin of the sphere round all its vertices, read
// from the positions that open each vertex of the buffer; 0 when it cannot be
// read.
float MeshBoundingRadius(IDirect3DVertexBuffer9* pMeshVB, DWORD dwNumVertices, UINT nVertexStride);
