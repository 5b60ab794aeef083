// The star field around the world: a cube 2000 units across, centred on the
// origin, textured from the inside with a cube map and drawn by the fixed-function
// pipeline before the agents.
#pragma once

#include "platform/d3d9/d3d9.h"
#include "platform/d3dx9/d3dx9_math.h"

// A corner of the cube and the direction it looks the cube map up in.
struct SkyVertex
{
    FLOAT x, y, z;
    FLOAT u, v, w;
};

class SkyBox
{
public:
    static constexpr DWORD kFVF = D3DFVF_XYZ | D3DFVF_TEX1 | D3DFVF_TEXCOORDSIZE3(0);
    static constexpr UINT kVertexCount = 24;
    static constexpr UINT kIndexCount = 36;

    // Creates and fills the vertex and index buffers; a failed creation or lock
    // returns its code (what was created stays held, for the device-lost
    // callback to release).
    HRESULT Create(IDirect3DDevice9* pDevice);

    // Writes the 24 vertices (every corner once for each of its three faces) and
    // the 36 indices (two clockwise triangles per face, seen from inside).
    static HRESULT BuildGeometry(SkyVertex* pVertices, WORD* pIndices);

    // Creates the buffers and loads the star cube map (found by the media
    // search); what was created before a failure stays held for OnLostDevice.
    HRESULT OnResetDevice(IDirect3DDevice9* pDevice);

    // Loads the star cube map from szPath, with its full chain of levels.
    HRESULT LoadCubeMap(IDirect3DDevice9* pDevice, LPCWSTR szPath);

    // Releases the buffers and the cube map.
    void OnLostDevice();

    // Draws the cube around the viewer, with the view matrix as the world
    // transform and a square projection of its own.
    void Render(IDirect3DDevice9* pDevice, const D3DXMATRIX* pView);

    IDirect3DVertexBuffer9* m_pVB = nullptr;
    IDirect3DIndexBuffer9* m_pIB = nullptr;
    IDirect3DCubeTexture9* m_pCubeTexture = nullptr;
};
