// The device's life as the program sees it: which devices are accepted, how one
// is configured, and which resources exist between creation and destruction
// (the font, the agents' declarations) and between each reset and the next
// loss (everything else, reloaded from the media files at every reset). The
// callbacks hand each owner its part: the panel, the font and sprite, the
// agents' renderer, the debug drawer and the sky box.
#pragma once

#include "platform/d3dx9/d3dx9.h"
#include "platform/dxut/dxut.h"

extern ID3DXFont* g_pFont;
extern ID3DXSprite* g_pTextSprite;

bool CALLBACK IsDeviceAcceptable(D3DCAPS9* pCaps, D3DFORMAT AdapterFormat, D3DFORMAT BackBufferFormat, bool bWindowed,
                                 void* pUserContext);
bool CALLBACK ModifyDeviceSettings(DXUTDeviceSettings* pDeviceSettings, const D3DCAPS9* pCaps, void* pUserContext);
HRESULT CALLBACK OnCreateDevice(IDirect3DDevice9* pd3dDevice, const D3DSURFACE_DESC* pBackBufferSurfaceDesc,
                                void* pUserContext);
HRESULT CALLBACK OnResetDevice(IDirect3DDevice9* pd3dDevice, const D3DSURFACE_DESC* pBackBufferSurfaceDesc,
                               void* pUserContext);
void CALLBACK OnLostDevice(void* pUserContext);
void CALLBACK OnDestroyDevice(void* pUserContext);
