// What the framework needs of the device beyond Direct3D 9 itself: creating it
// over an OpenGL context, presenting its back buffer, reading the picture back,
// and counting what is still alive.
#pragma once

#include "platform/d3d9/d3d9.h"

#include <cstdint>
#include <vector>

struct D3D9GLDeviceDesc
{
    UINT nBackBufferWidth;
    UINT nBackBufferHeight;
    D3DFORMAT depthStencilFormat;  // D3DFMT_D16, D3DFMT_D24S8, D3DFMT_D24X8 or D3DFMT_UNKNOWN for none
    UINT nVertexShaderMajor;       // 3 normally; 2 when the framework is told -forcevsversion:2
};

// The caps a device created with this vertex-shader version reports (3.0 shaders on OpenGL 3.3; 2.0 when forced).
void D3D9GLGetCaps(UINT nVertexShaderMajor, D3DCAPS9* pCaps);
// Creates a device over the OpenGL context current on this thread (3.3 core or later); fails with a stderr line when
// the context is too old.
HRESULT D3D9GLCreateDevice(const D3D9GLDeviceDesc& desc, IDirect3DDevice9** ppDevice);
// Copies the back buffer to the default framebuffer (the window) of the size given; the caller swaps.
void D3D9GLPresent(IDirect3DDevice9* pDevice, UINT nWindowWidth, UINT nWindowHeight);
// The back buffer as RGBA8 rows from the top of the picture down.
void D3D9GLReadBackBuffer(IDirect3DDevice9* pDevice, std::vector<uint8_t>* pRGBA, UINT* pWidth, UINT* pHeight);
// Objects made by the device and not yet released (the device itself not counted).
UINT D3D9GLLiveObjectCount(IDirect3DDevice9* pDevice);
