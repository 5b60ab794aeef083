// The star field around the world: a cube 2000 units across, centred on the
// origin, textured from the inside with a cube map and drawn before the agents.
// It is drawn as one triangle over the whole viewport whose pixels find, each
// for itself, where their ray leaves the cube: what a textured cube would show
// there, at the depth the cube would write, for a fraction of the cost of the
// cube's clipped triangles on a rasteriser without a GPU.
#pragma once

#include "platform/d3d9/d3d9.h"
#include "platform/d3dx9/d3dx9_math.h"

class SkyBox
{
public:
    // Half the cube's side, and the near and far planes of the sky's own square
    // projection (90 degrees across, whatever the window's shape).
    static constexpr float kHalfSize = 1000.0f;
    static constexpr float kNearPlane = 0.1f;
    static constexpr float kFarPlane = 4000.0f;

    // Creates the triangle's vertex buffer and the sky's shader program; a
    // failed creation returns its code (what was created stays held, for the
    // device-lost callback to release).
    HRESULT Create(IDirect3DDevice9* pDevice);

    // Creates the triangle and the program and loads the star cube map (found by
    // the media search); what was created before a failure stays held for
    // OnLostDevice.
    HRESULT OnResetDevice(IDirect3DDevice9* pDevice);

    // Loads the star cube map from szPath, with its full chain of levels.
    HRESULT LoadCubeMap(IDirect3DDevice9* pDevice, LPCWSTR szPath);

    // Releases the triangle, the program and the cube map.
    void OnLostDevice();

    // Whether the sky seen through mView writes every pixel: the eye lies inside
    // the cube, farther than the near plane from its faces, so every ray leaves
    // it between the near and far planes. Outside it, rays that miss the cube
    // keep what was there before.
    static bool CoversView(const D3DXMATRIX& mView);

    // Draws the cube around the viewer, seen through pView with the sky's own
    // projection, writing colour (alpha 0) and depth as the cube's faces would.
    // An eye that has left the free camera's box (following a spread flock from
    // far away) sees the cube grown about the origin just enough to hold it, so
    // the stars stay around it and grow smoothly from their usual place.
    void Render(IDirect3DDevice9* pDevice, const D3DXMATRIX* pView);

    IDirect3DVertexBuffer9* m_pVB = nullptr;
    IDirect3DShaderProgram9* m_pProgram = nullptr;
    IDirect3DCubeTexture9* m_pCubeTexture = nullptr;
};
