/*
 * Turns lines, arrows and spheres into line strips for the sink passed with each call. DrawLine
 * and DrawSphere look up a palette colour, build their points on the stack and hand them to
 * DrawPolyline, which alone calls the sink. The constructor tabulates a unit circle once, so a
 * sphere costs no trigonometry when drawn.
 */
#include "foundation/DebugDraw.h"

#include <cmath>

DebugDraw* g_pDebugDraw = nullptr;

DebugDraw::DebugDraw()
{
    // Twenty-two steps of this size make a full turn less about 5e-6 radians, so
    // a polyline through all the points closes its circle and runs one segment
    // over the first one again.
    const float fStep = 6.28318f / 22.0f;
    for (int i = 0; i < kCirclePoints; ++i)
    {
        // Each angle is multiplied out from i in double, so rounding errors do not add up around
        // the circle.
        const double dAngle = static_cast<double>(i) * static_cast<double>(fStep);
        m_fCos[i] = static_cast<float>(std::cos(dAngle));
        m_fSin[i] = static_cast<float>(std::sin(dAngle));
    }
}

D3DXCOLOR DebugDraw::ColorFromIndex(UINT nIndex) const
{
    switch (nIndex)
    {
    case 1: return D3DXCOLOR(1.0f, 1.0f, 1.0f, 1.0f);
    case 2: return D3DXCOLOR(1.0f, 0.0f, 0.0f, 1.0f);
    case 3: return D3DXCOLOR(0.0f, 1.0f, 0.0f, 1.0f);
    case 4: return D3DXCOLOR(0.0f, 0.0f, 1.0f, 1.0f);
    case 5: return D3DXCOLOR(1.0f, 1.0f, 0.0f, 1.0f);
    case 6: return D3DXCOLOR(1.0f, 0.0f, 1.0f, 1.0f);
    case 7: return D3DXCOLOR(0.0f, 1.0f, 1.0f, 1.0f);
    default: return D3DXCOLOR(0.0f, 0.0f, 0.0f, 1.0f);
    }
}

void DebugDraw::DrawPolyline(const DebugLineSink& sink, const D3DXMATRIX* pTransform, const D3DXVECTOR3* pPoints,
                             INT nCount, const D3DXCOLOR* pColor, bool bArrowHead)
{
    // The head below reads pPoints[nCount - 2], so fewer than two points must stop here.
    if (nCount < 2)
        return;
    sink.fnDrawPolyline(sink.pContext, pTransform, pPoints, nCount, *pColor);
    if (!bArrowHead)
        return;

    // A head of fixed size: 0.4 back from the tip along the last segment, 0.2 to
    // each side in the horizontal plane.
    const D3DXVECTOR3& vTip = pPoints[nCount - 1];
    D3DXVECTOR3 vBack = pPoints[nCount - 2] - vTip;
    D3DXVec3Normalize(&vBack, &vBack);
    // vBack turned a quarter turn about the y axis, with its height dropped. For a vertical
    // segment this is zero, and both barbs then lie on the segment itself.
    const D3DXVECTOR3 vSide(-vBack.z, 0.0f, vBack.x);
    // With the tip at the origin and the segment running along +x, vBack is (-1, 0, 0) and vSide
    // (0, 0, -1), so the barbs end at (-0.4, 0, -0.2) and (-0.4, 0, 0.2).
    const D3DXVECTOR3 head[3] = {vTip + (vBack + vBack + vSide) * 0.2f, vTip, vTip + (vBack + vBack - vSide) * 0.2f};
    sink.fnDrawPolyline(sink.pContext, pTransform, head, 3, *pColor);
}

void DebugDraw::DrawLine(const DebugLineSink& sink, const D3DXMATRIX* pTransform, D3DXVECTOR3 vFrom, D3DXVECTOR3 vTo,
                         UINT nColorIndex, bool bArrowHead)
{
    const D3DXCOLOR color = ColorFromIndex(nColorIndex);
    const D3DXVECTOR3 points[2] = {vFrom, vTo};
    DrawPolyline(sink, pTransform, points, 2, &color, bArrowHead);
}

void DebugDraw::DrawSphere(const DebugLineSink& sink, const D3DXMATRIX* pTransform, const D3DXVECTOR3* pCenter,
                           float fRadius, UINT nColorIndex)
{
    const D3DXCOLOR color = ColorFromIndex(nColorIndex);
    const D3DXVECTOR3& c = *pCenter;
    // Three great circles, one in each axis plane through the centre, stand for the sphere.
    D3DXVECTOR3 aroundX[kCirclePoints], horizontal[kCirclePoints], aroundZ[kCirclePoints];
    for (int i = 0; i < kCirclePoints; ++i)
    {
        const float fCos = fRadius * m_fCos[i], fSin = fRadius * m_fSin[i];
        aroundX[i] = D3DXVECTOR3(c.x, c.y + fCos, c.z + fSin);
        horizontal[i] = D3DXVECTOR3(c.x + fCos, c.y, c.z + fSin);
        aroundZ[i] = D3DXVECTOR3(c.x + fCos, c.y + fSin, c.z);
    }
    DrawPolyline(sink, pTransform, aroundX, kCirclePoints, &color, false);
    DrawPolyline(sink, pTransform, horizontal, kCirclePoints, &color, false);
    DrawPolyline(sink, pTransform, aroundZ, kCirclePoints, &color, false);
}
