// The device: its state, the objects it counts, and the OpenGL objects of its
// own (back buffer, vertex array, fixed-function program).
#pragma once

#include "platform/d3d9/d3d9.h"
#include "platform/d3d9/d3d9_back_buffer.h"
#include "platform/d3d9/d3d9_fixed_function.h"

#include <epoxy/gl.h>

#include <array>
#include <vector>

class D3D9Device final : public IDirect3DDevice9
{
public:
    static constexpr UINT kStreams = 4;
    // The largest texture edge, in the caps and checked at creation: well within
    // what every OpenGL 3.3 implementation takes, and enough for any media a
    // real-time program ships; a larger texture in a file is refused, not loaded.
    static constexpr UINT kMaxTextureSize = 4096;

    explicit D3D9Device(UINT nVertexShaderMajor);
    // Creates the device's OpenGL objects and sets the default state.
    HRESULT Initialize(UINT nWidth, UINT nHeight, D3DFORMAT depthFormat);

    ULONG AddRef() override { return ++m_nRefs; }
    ULONG Release() override;

    // ---- d3d9_device.cpp: resources and the device
    HRESULT CreateVertexBuffer(UINT nLength, DWORD dwUsage, DWORD dwFVF, D3DPOOL pool,
                               IDirect3DVertexBuffer9** ppVertexBuffer, void* pSharedHandle) override;
    HRESULT CreateIndexBuffer(UINT nLength, DWORD dwUsage, D3DFORMAT format, D3DPOOL pool,
                              IDirect3DIndexBuffer9** ppIndexBuffer, void* pSharedHandle) override;
    HRESULT CreateVertexDeclaration(const D3DVERTEXELEMENT9* pElements, IDirect3DVertexDeclaration9** ppDecl) override;
    HRESULT CreateTexture(UINT nWidth, UINT nHeight, UINT nLevels, DWORD dwUsage, D3DFORMAT format, D3DPOOL pool,
                          IDirect3DTexture9** ppTexture, void* pSharedHandle) override;
    HRESULT CreateCubeTexture(UINT nEdgeLength, UINT nLevels, DWORD dwUsage, D3DFORMAT format, D3DPOOL pool,
                              IDirect3DCubeTexture9** ppCubeTexture, void* pSharedHandle) override;
    HRESULT CreateShaderProgram(LPCSTR pName, LPCSTR pVertexSource, LPCSTR pFragmentSource,
                                IDirect3DShaderProgram9** ppProgram) override;
    HRESULT Reset(D3DPRESENT_PARAMETERS* pPresentationParameters) override;
    HRESULT GetDeviceCaps(D3DCAPS9* pCaps) override;
    HRESULT GetAdapterIdentifier(D3DADAPTER_IDENTIFIER9* pIdentifier) override;

    // ---- d3d9_device_state.cpp: bindings and states
    HRESULT SetStreamSource(UINT nStream, IDirect3DVertexBuffer9* pStreamData, UINT nOffsetInBytes,
                            UINT nStride) override;
    HRESULT GetStreamSource(UINT nStream, IDirect3DVertexBuffer9** ppStreamData, UINT* pOffsetInBytes,
                            UINT* pStride) override;
    HRESULT SetStreamSourceFreq(UINT nStream, UINT nSetting) override;
    HRESULT SetIndices(IDirect3DIndexBuffer9* pIndexData) override;
    HRESULT SetVertexDeclaration(IDirect3DVertexDeclaration9* pDecl) override;
    HRESULT GetVertexDeclaration(IDirect3DVertexDeclaration9** ppDecl) override;
    HRESULT SetFVF(DWORD dwFVF) override;
    HRESULT GetFVF(DWORD* pFVF) override;
    HRESULT SetVertexShader(IDirect3DVertexShader9* pShader) override;
    HRESULT SetPixelShader(IDirect3DPixelShader9* pShader) override;
    HRESULT SetShaderProgram(IDirect3DShaderProgram9* pProgram) override;
    HRESULT GetShaderProgram(IDirect3DShaderProgram9** ppProgram) override;
    HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD dwValue) override;
    HRESULT GetRenderState(D3DRENDERSTATETYPE state, DWORD* pValue) override;
    HRESULT SetTextureStageState(DWORD dwStage, D3DTEXTURESTAGESTATETYPE type, DWORD dwValue) override;
    HRESULT SetTexture(DWORD dwStage, IDirect3DBaseTexture9* pTexture) override;
    HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* pMatrix) override;
    HRESULT GetViewport(D3DVIEWPORT9* pViewport) override;

    // ---- d3d9_device_draw.cpp: drawing
    HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE type, INT nBaseVertexIndex, UINT nMinVertexIndex, UINT nNumVertices,
                                 UINT nStartIndex, UINT nPrimitiveCount) override;
    HRESULT DrawPrimitive(D3DPRIMITIVETYPE type, UINT nStartVertex, UINT nPrimitiveCount) override;
    HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT nPrimitiveCount, const void* pVertexData,
                            UINT nVertexStride) override;
    HRESULT Clear(DWORD dwCount, const D3DRECT* pRects, DWORD dwFlags, D3DCOLOR color, float fZ,
                  DWORD dwStencil) override;
    HRESULT BeginScene() override;
    HRESULT EndScene() override;

    // ---- For the objects the device made and for the framework functions.
    void CountObjectCreated(bool bDefaultPool);
    void CountObjectDestroyed(bool bDefaultPool);
    // Clears every binding of an object that is going away.
    void Unbind(IDirect3DVertexBuffer9* pBuffer);
    void Unbind(IDirect3DIndexBuffer9* pBuffer);
    void Unbind(IDirect3DVertexDeclaration9* pDecl);
    void Unbind(IDirect3DBaseTexture9* pTexture);
    void Unbind(IDirect3DShaderProgram9* pProgram);

    UINT LiveObjectCount() const { return m_nLiveObjects; }
    const D3D9BackBuffer& BackBuffer() const { return m_backBuffer; }

private:
    struct Stream
    {
        IDirect3DVertexBuffer9* pBuffer = nullptr;
        UINT nOffset = 0;
        UINT nStride = 0;
        UINT nFrequency = 1;
    };

    // Where one stream's vertices come from at draw time.
    struct StreamSource
    {
        GLuint buffer;
        UINT nOffset;
        UINT nStride;
        GLuint divisor;
    };

    ~D3D9Device() override;
    void RestoreDefaultState();
    void ApplyViewport() const;
    // The matrix of WORLD, VIEW or PROJECTION; null for transforms the device lacks.
    D3DMATRIX* TransformSlot(D3DTRANSFORMSTATETYPE state);

    // ---- d3d9_device_draw.cpp
    // The elements being drawn: the declaration's or the FVF's.
    const std::vector<D3DVERTEXELEMENT9>* CurrentElements() const;
    // Binds program, textures and vertex attributes for a draw; instanced
    // streams advance per copy only when bInstanced.
    HRESULT PrepareDraw(const char* pCall, const std::array<StreamSource, kStreams>& sources);
    std::array<StreamSource, kStreams> StreamSources(bool bInstanced) const;
    UINT InstanceCount() const;

    ULONG m_nRefs = 1;
    UINT m_nVertexShaderMajor;
    UINT m_nLiveObjects = 0;
    UINT m_nLiveDefaultPoolObjects = 0;
    D3D9BackBuffer m_backBuffer;
    D3D9FixedFunction m_fixedFunction;
    GLuint m_vertexArray = 0;
    GLuint m_userPrimitiveBuffer = 0;  // DrawPrimitiveUP's vertices
    GLuint m_nEnabledAttributes = 0;   // bit per attribute location

    // ---- State
    std::array<DWORD, D3DRS_COUNT> m_renderStates{};
    std::array<std::array<DWORD, D3DTSS_COUNT>, D3D9_TEXTURE_STAGES> m_stageStates{};
    std::array<IDirect3DBaseTexture9*, D3D9_TEXTURE_STAGES> m_textures{};
    std::array<Stream, kStreams> m_streams{};
    IDirect3DIndexBuffer9* m_pIndices = nullptr;
    IDirect3DVertexDeclaration9* m_pDecl = nullptr;
    DWORD m_dwFVF = 0;
    std::vector<D3DVERTEXELEMENT9> m_fvfElements;
    IDirect3DShaderProgram9* m_pProgram = nullptr;
    D3DMATRIX m_world;
    D3DMATRIX m_view;
    D3DMATRIX m_projection;
    D3DVIEWPORT9 m_viewport{};
    bool m_bInScene = false;
};
