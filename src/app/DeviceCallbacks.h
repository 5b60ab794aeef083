// The device's life as the program sees it: which devices are accepted, how one
// is configured, and which resources exist between creation and destruction
// (font, declarations) and between each reset and the next loss (everything
// else, reloaded from the media files at every reset).
#pragma once

#include "platform/d3dx9/d3dx9.h"
#include "platform/dxut/dxut.h"
#include "render/AgentResources.h"

extern bool g_bUseInstancing;

extern ID3DXFont* g_pFont;
extern ID3DXSprite* g_pTextSprite;
extern ID3DXEffect* g_pEffect;
extern IDirect3DVertexDeclaration9* g_pInstanceDecl;
extern IDirect3DVertexDeclaration9* g_pMeshDecl;
extern IDirect3DVertexBuffer9* g_pMeshVB;
extern IDirect3DIndexBuffer9* g_pMeshIB;
extern IDirect3DTexture9* g_pMeshTexture;
extern IDirect3DTexture9* g_pMeshBumpTexture;
extern DWORD g_dwNumMeshVertices;
extern DWORD g_dwNumMeshIndices;
extern DWORD g_dwNumMeshFaces;
extern IDirect3DVertexDeclaration9* g_pPointDecl;
// The radius of the sphere round the agent mesh, from its vertices.
extern float g_fMeshRadius;

// The per-agent vertex buffers, g_pInstanceVB and (while far agents are
// points) g_pPointVB, made for the flock there is unless those there already
// fit it: made at every reset, and again when a new flock differs. On failure
// neither exists and the frame draws no agents.
HRESULT FitAgentBuffers(IDirect3DDevice9* pDevice);

// The agents' resources as the globals hold them now, for the draw.
AgentResources CurrentAgentResources();

bool CALLBACK IsDeviceAcceptable(D3DCAPS9* pCaps, D3DFORMAT AdapterFormat, D3DFORMAT BackBufferFormat, bool bWindowed,
                                 void* pUserContext);
bool CALLBACK ModifyDeviceSettings(DXUTDeviceSettings* pDeviceSettings, const D3DCAPS9* pCaps, void* pUserContext);
HRESULT CALLBACK OnCreateDevice(IDirect3DDevice9* pd3dDevice, const D3DSURFACE_DESC* pBackBufferSurfaceDesc,
                                void* pUserContext);
HRESULT CALLBACK OnResetDevice(IDirect3DDevice9* pd3dDevice, const D3DSURFACE_DESC* pBackBufferSurfaceDesc,
                               void* pUserContext);
void CALLBACK OnLostDevice(void* pUserContext);
void CALLBACK OnDestroyDevice(void* pUserContext);
