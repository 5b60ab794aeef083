// The program's one drawer of debug lines, and owner of the seven-colour palette
// that also colours every group of the flock. The palette needs no device and
// is used long before anything is drawn; the lines go to a sink the renderer
// supplies, so this class never names a device.
#pragma once

#include "foundation/Singleton.h"
#include "platform/d3dx9/d3dx9_math.h"

// Where the debug lines go: fnDrawPolyline draws nCount points as one line
// strip carried through *pTransform, in one colour, with pContext the sink's
// own state.
struct DebugLineSink
{
    void (*fnDrawPolyline)(void* pContext, const D3DXMATRIX* pTransform, const D3DXVECTOR3* pPoints, int nCount,
                           const D3DXCOLOR& color);
    void* pContext;
};

class DebugDraw : public Singleton<DebugDraw>
{
public:
    DebugDraw();

    // 1 white, 2 red, 3 green, 4 blue, 5 yellow, 6 magenta, 7 cyan; any other
    // index is opaque black.
    D3DXCOLOR ColorFromIndex(UINT nIndex) const;

    void DrawPolyline(const DebugLineSink& sink, const D3DXMATRIX* pTransform, const D3DXVECTOR3* pPoints, INT nCount,
                      const D3DXCOLOR* pColor, bool bArrowHead);
    void DrawLine(const DebugLineSink& sink, const D3DXMATRIX* pTransform, D3DXVECTOR3 vFrom, D3DXVECTOR3 vTo,
                  UINT nColorIndex, bool bArrowHead);
    void DrawSphere(const DebugLineSink& sink, const D3DXMATRIX* pTransform, const D3DXVECTOR3* pCenter, float fRadius,
                    UINT nColorIndex);

    static constexpr int kCirclePoints = 24;

private:
    float m_fCos[kCirclePoints];
    float m_fSin[kCirclePoints];
};

// The drawer every debug picture and every group colour goes through; the
// program creates it at start-up and deletes it at exit.
extern DebugDraw* g_pDebugDraw;
