// The program's one drawer of debug lines, and owner of the seven-colour palette
// that also colours every group of the flock. The palette needs no device and
// is used long before anything is drawn; the drawing members are defined by the
// renderer.
#pragma once

#include "foundation/Singleton.h"
#include "platform/d3dx9/d3dx9_math.h"

struct IDirect3DDevice9;
struct ID3DXLine;

class DebugDraw : public Singleton<DebugDraw>
{
public:
    DebugDraw();
    ~DebugDraw();

    // 1 white, 2 red, 3 green, 4 blue, 5 yellow, 6 magenta, 7 cyan; any other
    // index is opaque black.
    D3DXCOLOR ColorFromIndex(UINT nIndex) const;

    void DrawPolyline(IDirect3DDevice9* pDevice, const D3DXMATRIX* pTransform, const D3DXVECTOR3* pPoints, INT nCount,
                      const D3DXCOLOR* pColor, bool bArrowHead);
    void DrawLine(IDirect3DDevice9* pDevice, const D3DXMATRIX* pTransform, D3DXVECTOR3 vFrom, D3DXVECTOR3 vTo,
                  UINT nColorIndex, bool bArrowHead);
    void DrawSphere(IDirect3DDevice9* pDevice, const D3DXMATRIX* pTransform, const D3DXVECTOR3* pCenter, float fRadius,
                    UINT nColorIndex);

    // Releases the line object; called on every device loss.
    void ReleaseDeviceObjects();

    static constexpr int kCirclePoints = 24;

private:
    float m_fCos[kCirclePoints];
    float m_fSin[kCirclePoints];
    ID3DXLine* m_pLine;
};
