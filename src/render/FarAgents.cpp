#include "render/FarAgents.h"

#include <algorithm>
#include <cmath>
#include <limits>

FarAgentTest MakeFarAgentTest(const D3DXMATRIX& mView, const D3DXMATRIX& mProj, UINT nViewportHeight, float fMeshRadius,
                              bool bPoints)
{
    FarAgentTest test;
    // Row vectors: the view-space depth is the position against the third column.
    test.vDepthAxis = D3DXVECTOR3(mView._13, mView._23, mView._33);
    test.fDepthOffset = mView._43;
    // A radius r at depth z covers r * _22 / z of the half-height in clip
    // space, so r * _22 * height / (2 z) pixels.
    const float fPixelsAtUnitDepth = fMeshRadius * mProj._22 * 0.5f * static_cast<float>(nViewportHeight);
    test.fFarDepth = bPoints ? fPixelsAtUnitDepth / kFarAgentPixels : std::numeric_limits<float>::infinity();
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
