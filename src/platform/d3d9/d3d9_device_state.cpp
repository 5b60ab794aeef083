// The device's bindings and states: stored as Direct3D has them, translated to
// OpenGL at once where OpenGL has an equivalent, otherwise at the next draw.
#include "platform/d3d9/d3d9_device.h"

#include "platform/d3d9/d3d9_log.h"
#include "platform/d3d9/d3d9_render_state_gl.h"
#include "platform/d3d9/d3d9_vertex_format.h"

namespace {
// Stores a bound object in an out pointer with a reference, as Get* calls do.
template <class Interface>
void HandOut(Interface* pObject, Interface** ppOut)
{
    // A null binding is handed out as null without an AddRef. Otherwise the reference taken here
    // belongs to the caller, who must Release it.
    if (pObject != nullptr)
    {
        pObject->AddRef();
    }
    *ppOut = pObject;
}
}  // namespace

// Only the stream number is checked. A null buffer is accepted and leaves the stream unbound, and
// a rejected call leaves the stream's previous binding as it was.
HRESULT D3D9Device::SetStreamSource(UINT nStream, IDirect3DVertexBuffer9* pStreamData, UINT nOffsetInBytes,
                                    UINT nStride)
{
    if (nStream >= kStreams)
    {
        return D3D9Fail(D3DERR_INVALIDCALL, "device", "SetStreamSource on stream %u (the device has %u)", nStream,
                        kStreams);
    }
    m_streams[nStream].pBuffer = pStreamData;
    m_streams[nStream].nOffset = nOffsetInBytes;
    m_streams[nStream].nStride = nStride;
    return S_OK;
}

HRESULT D3D9Device::GetStreamSource(UINT nStream, IDirect3DVertexBuffer9** ppStreamData, UINT* pOffsetInBytes,
                                    UINT* pStride)
{
    // All the checks come before the first write, so a failing call changes none of the three
    // outputs. A stream with no buffer still succeeds and gives null.
    if (nStream >= kStreams || ppStreamData == nullptr || pOffsetInBytes == nullptr || pStride == nullptr)
    {
        return D3D9Fail(D3DERR_INVALIDCALL, "device", "GetStreamSource on stream %u without its out pointers", nStream);
    }
    HandOut(m_streams[nStream].pBuffer, ppStreamData);
    *pOffsetInBytes = m_streams[nStream].nOffset;
    *pStride = m_streams[nStream].nStride;
    return S_OK;
}

HRESULT D3D9Device::SetStreamSourceFreq(UINT nStream, UINT nSetting)
{
    // The setting packs two flag bits and a count into one value: INDEXEDDATA | 100 splits into
    // bIndexed true, bInstance false and nCount 100.
    const bool bIndexed = (nSetting & D3DSTREAMSOURCE_INDEXEDDATA) != 0;
    const bool bInstance = (nSetting & D3DSTREAMSOURCE_INSTANCEDATA) != 0;
    const UINT nCount = nSetting & ~(D3DSTREAMSOURCE_INDEXEDDATA | D3DSTREAMSOURCE_INSTANCEDATA);
    // A plain 1 passes with neither flag set. A setting of 0 or a bare flag fails because no count
    // remains, and so does a setting with both flags.
    if (nStream >= kStreams || (bIndexed && bInstance) || nCount == 0 || (bIndexed && nStream != 0))
    {
        return D3D9Fail(D3DERR_INVALIDCALL, "device",
                        "SetStreamSourceFreq(%u, 0x%X): needs a count, and "
                        "INDEXEDDATA on stream 0 only",
                        nStream, nSetting);
    }
    // The setting is stored whole, flags included, so whoever reads nFrequency has to split it
    // again in the same way.
    m_streams[nStream].nFrequency = nSetting;
    return S_OK;
}

HRESULT D3D9Device::SetIndices(IDirect3DIndexBuffer9* pIndexData)
{
    m_pIndices = pIndexData;
    return S_OK;
}

// A declaration and an FVF are alternative descriptions of the vertex, and the latest call wins.
// Zeroing m_dwFVF makes GetFVF report 0 from here on, even when pDecl is null; m_fvfElements is
// not touched.
HRESULT D3D9Device::SetVertexDeclaration(IDirect3DVertexDeclaration9* pDecl)
{
    m_pDecl = pDecl;
    m_dwFVF = 0;
    return S_OK;
}

HRESULT D3D9Device::GetVertexDeclaration(IDirect3DVertexDeclaration9** ppDecl)
{
    if (ppDecl == nullptr)
    {
        return D3D9Fail(D3DERR_INVALIDCALL, "device", "GetVertexDeclaration without an out pointer");
    }
    HandOut(m_pDecl, ppDecl);
    return S_OK;
}

HRESULT D3D9Device::SetFVF(DWORD dwFVF)
{
    // The conversion runs before the bindings change, so a refused FVF leaves m_dwFVF and m_pDecl
    // as they were.
    const HRESULT hr = D3D9ElementsFromFVF(dwFVF, &m_fvfElements);
    if (FAILED(hr))
    {
        return hr;
    }
    m_dwFVF = dwFVF;
    // Dropping the declaration keeps the two descriptions exclusive. GetVertexDeclaration then
    // returns null, not a declaration built from the FVF.
    m_pDecl = nullptr;
    return S_OK;
}

HRESULT D3D9Device::GetFVF(DWORD* pFVF)
{
    if (pFVF == nullptr)
    {
        return D3D9Fail(D3DERR_INVALIDCALL, "device", "GetFVF without an out pointer");
    }
    *pFVF = m_dwFVF;
    return S_OK;
}

// Both shader stages live in one program object, so there is no separate vertex stage to bind.
// Null drops the whole program, its pixel half included.
HRESULT D3D9Device::SetVertexShader(IDirect3DVertexShader9* pShader)
{
    if (pShader != nullptr)
    {
        return D3D9Fail(D3DERR_INVALIDCALL, "device", "SetVertexShader: only null (use SetShaderProgram)");
    }
    m_pProgram = nullptr;
    return S_OK;
}

HRESULT D3D9Device::SetPixelShader(IDirect3DPixelShader9* pShader)
{
    if (pShader != nullptr)
    {
        return D3D9Fail(D3DERR_INVALIDCALL, "device", "SetPixelShader: only null (use SetShaderProgram)");
    }
    // This is the same field SetVertexShader clears, so a null passed to either call undoes an
    // earlier SetShaderProgram.
    m_pProgram = nullptr;
    return S_OK;
}

HRESULT D3D9Device::SetShaderProgram(IDirect3DShaderProgram9* pProgram)
{
    m_pProgram = pProgram;
    return S_OK;
}

HRESULT D3D9Device::GetShaderProgram(IDirect3DShaderProgram9** ppProgram)
{
    if (ppProgram == nullptr)
    {
        return D3D9Fail(D3DERR_INVALIDCALL, "device", "GetShaderProgram without an out pointer");
    }
    HandOut(m_pProgram, ppProgram);
    return S_OK;
}

HRESULT D3D9Device::SetRenderState(D3DRENDERSTATETYPE state, DWORD dwValue)
{
    // The state indexes the array directly, so this bound protects the write below. The value
    // itself is not checked.
    if (state >= D3DRS_COUNT)
    {
        return D3D9Fail(D3DERR_INVALIDCALL, "device", "SetRenderState: unknown state %u", static_cast<unsigned>(state));
    }
    // The store must come first: D3D9ApplyRenderState receives the array and not the new value, so
    // in the other order it would see the old one.
    m_renderStates[state] = dwValue;
    D3D9ApplyRenderState(state, m_renderStates.data());
    return S_OK;
}

// Answers from the stored array, never from OpenGL, so the caller gets back exactly the DWORD that
// was set.
HRESULT D3D9Device::GetRenderState(D3DRENDERSTATETYPE state, DWORD* pValue)
{
    if (state >= D3DRS_COUNT || pValue == nullptr)
    {
        return D3D9Fail(D3DERR_INVALIDCALL, "device", "GetRenderState of state %u without an out pointer or unknown",
                        static_cast<unsigned>(state));
    }
    *pValue = m_renderStates[state];
    return S_OK;
}

HRESULT D3D9Device::SetTextureStageState(DWORD dwStage, D3DTEXTURESTAGESTATETYPE type, DWORD dwValue)
{
    if (dwStage >= D3D9_TEXTURE_STAGES || type >= D3DTSS_COUNT)
    {
        return D3D9Fail(D3DERR_INVALIDCALL, "device", "SetTextureStageState: stage %u, state %u out of range", dwStage,
                        static_cast<unsigned>(type));
    }
    // No OpenGL call is made here; the value waits in the table until something reads it. Stage
    // and type are both checked above because both are indices.
    m_stageStates[dwStage][type] = dwValue;
    return S_OK;
}

// Null is accepted and leaves the stage without a texture. OpenGL's own texture bindings do not
// change in this call.
HRESULT D3D9Device::SetTexture(DWORD dwStage, IDirect3DBaseTexture9* pTexture)
{
    if (dwStage >= D3D9_TEXTURE_STAGES)
    {
        return D3D9Fail(D3DERR_INVALIDCALL, "device", "SetTexture on stage %u (the device has %u)", dwStage,
                        D3D9_TEXTURE_STAGES);
    }
    m_textures[dwStage] = pTexture;
    return S_OK;
}

// Returns a pointer to the device's own matrix, so writing through it changes the state. Null
// means the transform is not supported, which SetTransform turns into an error.
D3DMATRIX* D3D9Device::TransformSlot(D3DTRANSFORMSTATETYPE state)
{
    switch (state)
    {
    case D3DTS_WORLD: return &m_world;
    case D3DTS_VIEW: return &m_view;
    case D3DTS_PROJECTION: return &m_projection;
    default: return nullptr;
    }
}

// The matrix is copied, so the caller may change or free its own afterwards. Nothing is written
// unless both the state and the pointer are valid.
HRESULT D3D9Device::SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* pMatrix)
{
    D3DMATRIX* pTarget = TransformSlot(state);
    if (pTarget == nullptr || pMatrix == nullptr)
    {
        return D3D9Fail(D3DERR_INVALIDCALL, "device",
                        "SetTransform of state %u: only WORLD, VIEW and PROJECTION, "
                        "with a matrix",
                        static_cast<unsigned>(state));
    }
    *pTarget = *pMatrix;
    return S_OK;
}

HRESULT D3D9Device::GetViewport(D3DVIEWPORT9* pViewport)
{
    if (pViewport == nullptr)
    {
        return D3D9Fail(D3DERR_INVALIDCALL, "device", "GetViewport without an out pointer");
    }
    *pViewport = m_viewport;
    return S_OK;
}
