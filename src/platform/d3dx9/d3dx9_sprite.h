// ID3DXSprite: textured or solid screen-space rectangles, collected between
// Begin and End and drawn in as few draws as their textures allow. Positions are
// pixels from the top-left corner of the back buffer; a rectangle whose corners
// lie on whole pixels covers exactly those pixels, and its texels map one to one
// onto them, which keeps text crisp.
#pragma once

#include "platform/d3d9/d3d9.h"
#include "platform/d3dx9/d3dx9_math.h"

// Begin flags, with their documented values.
constexpr DWORD D3DXSPRITE_ALPHABLEND = 1u << 4;
// Draws the batch grouped by texture (in the order each texture first appears)
// rather than in the order of the Draw calls.
constexpr DWORD D3DXSPRITE_SORT_TEXTURE = 1u << 5;

struct ID3DXSprite : IUnknown
{
    // Starts a batch. With D3DXSPRITE_ALPHABLEND the batch blends with
    // (SRCALPHA, INVSRCALPHA); without it, it overwrites.
    virtual HRESULT Begin(DWORD dwFlags) = 0;
    // Adds one rectangle: the pSrcRect part of pTexture (the whole texture when
    // null), its pCenter point (the top-left corner when null) placed at
    // pPosition (the origin when null).
    // The texels are multiplied by color. A null texture draws a solid rectangle
    // of the size of pSrcRect, which must then be given.
    virtual HRESULT Draw(IDirect3DTexture9* pTexture, const RECT* pSrcRect, const D3DXVECTOR3* pCenter,
                         const D3DXVECTOR3* pPosition, D3DCOLOR color) = 0;
    // Draws what the batch holds and closes it. The device state the drawing
    // changes is put back after every draw of the batch.
    virtual HRESULT End() = 0;
};

HRESULT D3DXCreateSprite(IDirect3DDevice9* pDevice, ID3DXSprite** ppSprite);
