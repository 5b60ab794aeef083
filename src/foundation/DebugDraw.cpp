#include "foundation/DebugDraw.h"

#include <cmath>

DebugDraw::DebugDraw() : m_pLine(nullptr)
{
    // Twenty-two steps of this size make a full turn less about 5e-6 radians, so
    // a polyline through all the points closes its circle and runs one segment
    // over the first one again.
    const float fStep = 6.28318f / 22.0f;
    for (int i = 0; i < kCirclePoints; ++i)
    {
        const double dAngle = static_cast<double>(i) * static_cast<double>(fStep);
        m_fCos[i] = static_cast<float>(std::cos(dAngle));
        m_fSin[i] = static_cast<float>(std::sin(dAngle));
    }
}

// The line object is not released here: the device-lost callback, which runs
// before the exit hook deletes this object, has released it already.
DebugDraw::~DebugDraw() = default;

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
