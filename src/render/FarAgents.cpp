#include "render/FarAgents.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The plane where the clip coordinates' combination c . (x, y, z, w) is zero,
// inside where it is positive; with row vectors a clip coordinate is the
// position against a column of the view-projection.
ViewPlane PlaneOf(const D3DXMATRIX& m, const D3DXVECTOR4& c)
{
    ViewPlane plane;
    plane.vNormal = D3DXVECTOR3(c.x * m._11 + c.y * m._12 + c.z * m._13 + c.w * m._14,
                                c.x * m._21 + c.y * m._22 + c.z * m._23 + c.w * m._24,
                                c.x * m._31 + c.y * m._32 + c.z * m._33 + c.w * m._34);
    plane.fOffset = c.x * m._41 + c.y * m._42 + c.z * m._43 + c.w * m._44;
    const float fLength = D3DXVec3Length(&plane.vNormal);
    if (fLength > 0.0f)
    {
        plane.vNormal = plane.vNormal * (1.0f / fLength);
        plane.fOffset /= fLength;
    }
    return plane;
}

}  // namespace

AgentLookTest MakeAgentLookTest(const D3DXMATRIX& mView, const D3DXMATRIX& mProj, UINT nViewportHeight,
                                float fMeshRadius, bool bPoints)
{
    AgentLookTest test;
    test.bPoints = bPoints;
    test.fMeshRadius = fMeshRadius;
    // Row vectors: the view-space depth is the position against the third column.
    test.vDepthAxis = D3DXVECTOR3(mView._13, mView._23, mView._33);
    test.fDepthOffset = mView._43;
    // A radius r at depth z covers r * _22 / z of the half-height in clip
    // space, so r * _22 * height / (2 z) pixels.
    const float fPixelsAtUnitDepth = fMeshRadius * mProj._22 * 0.5f * static_cast<float>(nViewportHeight);
    const float fInfinity = std::numeric_limits<float>::infinity();
    test.fFarDepth = bPoints ? fPixelsAtUnitDepth / kFarAgentPixels : fInfinity;
    test.fSmallDepth = bPoints ? fPixelsAtUnitDepth / kSmallAgentPixels : fInfinity;
    // What the view shows: -w <= x <= w and -w <= y <= w.
    const D3DXMATRIX mViewProj = mView * mProj;
    const D3DXVECTOR4 clipBounds[4] = {
        {1.0f, 0.0f, 0.0f, 1.0f},
        {-1.0f, 0.0f, 0.0f, 1.0f},
        {0.0f, 1.0f, 0.0f, 1.0f},
        {0.0f, -1.0f, 0.0f, 1.0f},
    };
    for (int i = 0; i < 4; ++i)
        test.viewPlanes[i] = PlaneOf(mViewProj, clipBounds[i]);
    return test;
}

float MeshBoundingRadius(IDirect3DVertexBuffer9* pMeshVB, DWORD dwNumVertices, UINT nVertexStride)
{
    void* pLocked = nullptr;
    if (!pMeshVB || FAILED(pMeshVB->Lock(0, 0, &pLocked, D3DLOCK_READONLY)))
        return 0.0f;
    const BYTE* pBytes = static_cast<const BYTE*>(pLocked);
    float fRadiusSq = 0.0f;
    for (DWORD i = 0; i < dwNumVertices; ++i)
    {
        const FLOAT* p = reinterpret_cast<const FLOAT*>(pBytes + static_cast<size_t>(i) * nVertexStride);
        fRadiusSq = std::max(fRadiusSq, p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
    }
    pMeshVB->Unlock();
    return std::sqrt(fRadiusSq);
}
