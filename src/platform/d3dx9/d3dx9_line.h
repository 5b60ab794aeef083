// ID3DXLine: one-pixel lines through world-space points, carried through a
// matrix to the screen, in one colour, without antialiasing.
#pragma once

#include "platform/d3d9/d3d9.h"
#include "platform/d3dx9/d3dx9_math.h"

struct ID3DXLine : IUnknown
{
    // A polyline through the points, each transformed as (p, 1) x *pTransform
    // (a world-view-projection matrix). Fewer than two points draw nothing.
    virtual HRESULT DrawTransform(const D3DXVECTOR3* pVertexList, DWORD dwVertexListCount, const D3DXMATRIX* pTransform,
                                  D3DCOLOR color) = 0;
};

HRESULT D3DXCreateLine(IDirect3DDevice9* pDevice, ID3DXLine** ppLine);
