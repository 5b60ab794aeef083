// The Direct3D 9 device and its resources, as the program and the layers above
// the device use them. Objects are counted with AddRef/Release; the device does
// not hold references to what is bound to it, and an object that is destroyed
// while bound is unbound first.
#pragma once

#include "platform/d3d9/d3d9_shader_program.h"
#include "platform/d3d9/d3d9_types.h"
#include "platform/d3d9/d3d9_unknown.h"

struct IDirect3DDevice9;

// Stand-ins for compiled shader objects. The device has none of them (it takes
// IDirect3DShaderProgram9 instead), so only null can be set: "no shader".
struct IDirect3DVertexShader9;
struct IDirect3DPixelShader9;

struct IDirect3DVertexBuffer9 : IUnknown
{
    // Offset and size 0 lock the whole buffer. D3DLOCK_DISCARD gives the buffer
    // new storage, so a draw still reading the old contents is not waited for.
    virtual HRESULT Lock(UINT nOffsetToLock, UINT nSizeToLock, void** ppbData, DWORD dwFlags) = 0;
    virtual HRESULT Unlock() = 0;
    virtual HRESULT GetDesc(D3DVERTEXBUFFER_DESC* pDesc) = 0;
};

struct IDirect3DIndexBuffer9 : IUnknown
{
    virtual HRESULT Lock(UINT nOffsetToLock, UINT nSizeToLock, void** ppbData, DWORD dwFlags) = 0;
    virtual HRESULT Unlock() = 0;
    virtual HRESULT GetDesc(D3DINDEXBUFFER_DESC* pDesc) = 0;
};

// Nothing is asked of a declaration: the device reads the elements it was
// created with.
struct IDirect3DVertexDeclaration9 : IUnknown
{
};

struct IDirect3DBaseTexture9 : IUnknown
{
    virtual DWORD GetLevelCount() = 0;
    virtual D3DRESOURCETYPE GetType() = 0;
};

// Row 0 of a locked level is the top of the image (texture coordinate v = 0).
// Compressed levels are locked as rows of 4 x 4 blocks.
struct IDirect3DTexture9 : IDirect3DBaseTexture9
{
    virtual HRESULT GetLevelDesc(UINT nLevel, D3DSURFACE_DESC* pDesc) = 0;
    virtual HRESULT LockRect(UINT nLevel, D3DLOCKED_RECT* pLockedRect, const RECT* pRect, DWORD dwFlags) = 0;
    virtual HRESULT UnlockRect(UINT nLevel) = 0;
};

struct IDirect3DCubeTexture9 : IDirect3DBaseTexture9
{
    virtual HRESULT GetLevelDesc(UINT nLevel, D3DSURFACE_DESC* pDesc) = 0;
    virtual HRESULT LockRect(D3DCUBEMAP_FACES face, UINT nLevel, D3DLOCKED_RECT* pLockedRect, const RECT* pRect,
                             DWORD dwFlags) = 0;
    virtual HRESULT UnlockRect(D3DCUBEMAP_FACES face, UINT nLevel) = 0;
};

struct IDirect3DDevice9 : IUnknown
{
    // ---- Resources. pSharedHandle must be null. Levels 0 makes a full mip chain.
    virtual HRESULT CreateVertexBuffer(UINT nLength, DWORD dwUsage, DWORD dwFVF, D3DPOOL pool,
                                       IDirect3DVertexBuffer9** ppVertexBuffer, void* pSharedHandle) = 0;
    virtual HRESULT CreateIndexBuffer(UINT nLength, DWORD dwUsage, D3DFORMAT format, D3DPOOL pool,
                                      IDirect3DIndexBuffer9** ppIndexBuffer, void* pSharedHandle) = 0;
    virtual HRESULT CreateVertexDeclaration(const D3DVERTEXELEMENT9* pElements,
                                            IDirect3DVertexDeclaration9** ppDecl) = 0;
    virtual HRESULT CreateTexture(UINT nWidth, UINT nHeight, UINT nLevels, DWORD dwUsage, D3DFORMAT format,
                                  D3DPOOL pool, IDirect3DTexture9** ppTexture, void* pSharedHandle) = 0;
    virtual HRESULT CreateCubeTexture(UINT nEdgeLength, UINT nLevels, DWORD dwUsage, D3DFORMAT format, D3DPOOL pool,
                                      IDirect3DCubeTexture9** ppCubeTexture, void* pSharedHandle) = 0;
    // Compiles and links GLSL 330 sources given without a #version line (the
    // device adds it, and defines D3D9_POSITION0 ... D3D9_COLOR0 as the attribute
    // locations). pName names the program in error messages.
    virtual HRESULT CreateShaderProgram(LPCSTR pName, LPCSTR pVertexSource, LPCSTR pFragmentSource,
                                        IDirect3DShaderProgram9** ppProgram) = 0;

    // ---- Vertex input
    virtual HRESULT SetStreamSource(UINT nStream, IDirect3DVertexBuffer9* pStreamData, UINT nOffsetInBytes,
                                    UINT nStride) = 0;
    virtual HRESULT GetStreamSource(UINT nStream, IDirect3DVertexBuffer9** ppStreamData, UINT* pOffsetInBytes,
                                    UINT* pStride) = 0;
    // 1 draws normally. Stream 0 set to D3DSTREAMSOURCE_INDEXEDDATA | n and the
    // other streams to D3DSTREAMSOURCE_INSTANCEDATA | 1 repeat each indexed draw
    // n times, the other streams advancing one record per copy.
    virtual HRESULT SetStreamSourceFreq(UINT nStream, UINT nSetting) = 0;
    virtual HRESULT SetIndices(IDirect3DIndexBuffer9* pIndexData) = 0;
    // A declaration and an FVF replace each other, as in the original.
    virtual HRESULT SetVertexDeclaration(IDirect3DVertexDeclaration9* pDecl) = 0;
    virtual HRESULT GetVertexDeclaration(IDirect3DVertexDeclaration9** ppDecl) = 0;
    virtual HRESULT SetFVF(DWORD dwFVF) = 0;
    virtual HRESULT GetFVF(DWORD* pFVF) = 0;

    // ---- Shaders: null selects the fixed-function pipeline (a non-null
    // IDirect3DVertexShader9 or IDirect3DPixelShader9 is refused).
    virtual HRESULT SetVertexShader(IDirect3DVertexShader9* pShader) = 0;
    virtual HRESULT SetPixelShader(IDirect3DPixelShader9* pShader) = 0;
    virtual HRESULT SetShaderProgram(IDirect3DShaderProgram9* pProgram) = 0;
    virtual HRESULT GetShaderProgram(IDirect3DShaderProgram9** ppProgram) = 0;

    // ---- Drawing
    virtual HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE type, INT nBaseVertexIndex, UINT nMinVertexIndex,
                                         UINT nNumVertices, UINT nStartIndex, UINT nPrimitiveCount) = 0;
    // Draws the streams' vertices from nStartVertex on, without indices.
    virtual HRESULT DrawPrimitive(D3DPRIMITIVETYPE type, UINT nStartVertex, UINT nPrimitiveCount) = 0;
    // Draws from memory, as stream 0; stream 0 is unset afterwards.
    virtual HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT nPrimitiveCount, const void* pVertexData,
                                    UINT nVertexStride) = 0;
    // Clears the viewport (or the given rectangles within it).
    virtual HRESULT Clear(DWORD dwCount, const D3DRECT* pRects, DWORD dwFlags, D3DCOLOR color, float fZ,
                          DWORD dwStencil) = 0;
    virtual HRESULT BeginScene() = 0;
    virtual HRESULT EndScene() = 0;

    // ---- State
    virtual HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD dwValue) = 0;
    virtual HRESULT GetRenderState(D3DRENDERSTATETYPE state, DWORD* pValue) = 0;
    virtual HRESULT SetTextureStageState(DWORD dwStage, D3DTEXTURESTAGESTATETYPE type, DWORD dwValue) = 0;
    virtual HRESULT SetTexture(DWORD dwStage, IDirect3DBaseTexture9* pTexture) = 0;
    virtual HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* pMatrix) = 0;
    // The whole back buffer; X, Y from its top left.
    virtual HRESULT GetViewport(D3DVIEWPORT9* pViewport) = 0;

    // ---- Device
    // Resizes the back buffer (BackBufferWidth/Height, AutoDepthStencilFormat when
    // EnableAutoDepthStencil) and restores the default state. Fails with
    // D3DERR_INVALIDCALL while any D3DPOOL_DEFAULT resource is alive.
    virtual HRESULT Reset(D3DPRESENT_PARAMETERS* pPresentationParameters) = 0;
    virtual HRESULT GetDeviceCaps(D3DCAPS9* pCaps) = 0;
    // In place of IDirect3D9::GetAdapterIdentifier, as this layer has no
    // IDirect3D9: Description is the OpenGL renderer's name (e.g. "llvmpipe
    // (LLVM 15.0.6, 256 bits)"), Driver its vendor's.
    virtual HRESULT GetAdapterIdentifier(D3DADAPTER_IDENTIFIER9* pIdentifier) = 0;
};
