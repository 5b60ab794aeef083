/*
 * Creates the device's OpenGL objects, sets its default state, and makes, counts and unbinds the
 * resources built on it. Each resource call checks its arguments before constructing anything;
 * buffers and textures are then built inside Deliver, which turns exhausted memory into an error
 * code. Initialize has to succeed before the device is used, and both it and Reset build the back
 * buffer first and then restore the defaults, which depend on its size and depth. Bindings are
 * plain pointers, so Unbind has to clear them before a bound object disappears. The count of
 * default-pool objects decides whether Reset may go ahead.
 */
#include "platform/d3d9/d3d9_device.h"

#include "platform/d3d9/d3d9_attribute_locations.h"
#include "platform/d3d9/d3d9_buffer.h"
#include "platform/d3d9/d3d9_default_state.h"
#include "platform/d3d9/d3d9_gl.h"
#include "platform/d3d9/d3d9_glsl.h"
#include "platform/d3d9/d3d9_log.h"
#include "platform/d3d9/d3d9_render_state_gl.h"
#include "platform/d3d9/d3d9_shader_program_gl.h"
#include "platform/d3d9/d3d9_texture.h"
#include "platform/d3d9/d3d9_vertex_declaration.h"
#include "platform/d3d9/d3d9_vertex_format.h"

#include <cstdio>
#include <new>

namespace {
constexpr D3DMATRIX kIdentity = {{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}}};

// Makes a new object and hands it out, or releases it when OpenGL ran out of
// memory making it. A buffer keeps a copy of its bytes on the heap, which runs
// out first under an address-space limit: that is a failed creation too, the
// half-made object unwound, not an exception out of the device.
template <class Interface, class Make>
HRESULT Deliver(const char* pWhat, Make make, Interface** ppOut)
{
    // Keeps the concrete type that make returns; it converts to the interface only when it is
    // stored in *ppOut.
    decltype(make()) pObject = nullptr;
    try
    {
        // The construction has to run inside this try. D3D9BufferStorage allocates its heap copy
        // before it generates the OpenGL buffer, so a bad_alloc there leaves no buffer name
        // behind.
        pObject = make();
    }
    catch (const std::bad_alloc&)
    {
        return D3D9Fail(E_OUTOFMEMORY, pWhat, "not enough memory for it");
    }
    // Relies on CheckCreation having emptied the error queue; an older out-of-memory error would
    // otherwise condemn a good object.
    if (glGetError() == GL_OUT_OF_MEMORY)
    {
        // The new object has had no other owner yet, so it is given up here and *ppOut stays
        // unwritten.
        pObject->Release();
        return D3D9Fail(D3DERR_OUTOFVIDEOMEMORY, pWhat, "OpenGL is out of memory");
    }
    *ppOut = pObject;
    return S_OK;
}

// Common argument checks of the creation calls; clears stale OpenGL errors so
// that Deliver sees only the creation's own.
HRESULT CheckCreation(const char* pWhat, const void* ppOut, D3DPOOL pool, const void* pSharedHandle)
{
    if (ppOut == nullptr)
    {
        return D3D9Fail(D3DERR_INVALIDCALL, pWhat, "no out pointer");
    }
    if (pSharedHandle != nullptr)
    {
        return D3D9Fail(D3DERR_INVALIDCALL, pWhat, "shared handles are not supported");
    }
    // The pools are ordered numbers: default, managed and system memory pass, while scratch and
    // anything above it is refused.
    if (pool > D3DPOOL_SYSTEMMEM)
    {
        return D3D9Fail(D3DERR_INVALIDCALL, pWhat, "pool %u is not supported", static_cast<unsigned>(pool));
    }
    // OpenGL can hold several error flags and each call returns and clears one, so it takes a loop
    // to empty them.
    while (glGetError() != GL_NO_ERROR)
    {
    }
    return S_OK;
}

// Level count of a texture: 0 asks for the full chain.
HRESULT CheckLevels(const char* pWhat, UINT nWidth, UINT nHeight, UINT* pLevels)
{
    // Tested before the level count is worked out, so D3D9FullMipCount only sees edges up to
    // kMaxTextureSize.
    if (nWidth > D3D9Device::kMaxTextureSize || nHeight > D3D9Device::kMaxTextureSize)
    {
        return D3D9Fail(D3DERR_INVALIDCALL, pWhat, "%u x %u is larger than the largest texture, %u x %u", nWidth,
                        nHeight, D3D9Device::kMaxTextureSize, D3D9Device::kMaxTextureSize);
    }
    const UINT nFull = D3D9FullMipCount(nWidth, nHeight);
    // A full chain halves the larger edge down to 1, so 256 x 64 has 9 levels: a request for 0
    // becomes 9, 1 to 9 are kept, and 10 is refused.
    if (nWidth == 0 || nHeight == 0 || *pLevels > nFull)
    {
        return D3D9Fail(D3DERR_INVALIDCALL, pWhat, "%u x %u with %u levels (at most %u)", nWidth, nHeight, *pLevels,
                        nFull);
    }
    if (*pLevels == 0)
    {
        *pLevels = nFull;
    }
    return S_OK;
}

HRESULT CheckTextureFormat(const char* pWhat, D3DFORMAT format, D3D9TextureFormat* pGLFormat)
{
    if (!D3D9TextureFormatOf(format, pGLFormat))
    {
        return D3D9Fail(D3DERR_INVALIDCALL, pWhat, "format %u is not supported", static_cast<unsigned>(format));
    }
    // An unknown format is an invalid call, but a known DXT format on a driver without the
    // extension is reported as not available, so a caller can tell the two apart.
    if (pGLFormat->bCompressed && !epoxy_has_gl_extension("GL_EXT_texture_compression_s3tc"))
    {
        return D3D9Fail(D3DERR_NOTAVAILABLE, pWhat, "DXT formats need GL_EXT_texture_compression_s3tc");
    }
    return S_OK;
}
}  // namespace

D3D9Device::D3D9Device(UINT nVertexShaderMajor)
    : m_nVertexShaderMajor(nVertexShaderMajor), m_world(kIdentity), m_view(kIdentity), m_projection(kIdentity)
{
}

HRESULT D3D9Device::Initialize(UINT nWidth, UINT nHeight, D3DFORMAT depthFormat)
{
    // The version is ten times the major number plus the minor. 4.1 arrives as 41, which passes
    // the first test but still needs the clip control extension.
    const int nVersion = epoxy_gl_version();
    if (nVersion < 33)
    {
        return D3D9Fail(D3DERR_NOTAVAILABLE, "device", "needs OpenGL 3.3 core, the current context has %d.%d",
                        nVersion / 10, nVersion % 10);
    }
    if (nVersion < 45 && !epoxy_has_gl_extension("GL_ARB_clip_control"))
    {
        return D3D9Fail(D3DERR_NOTAVAILABLE, "device", "needs glClipControl (OpenGL 4.5 or GL_ARB_clip_control)");
    }
    HRESULT hr = m_fixedFunction.Create();
    if (FAILED(hr))
    {
        return hr;
    }
    // Has to come before RestoreDefaultState, which reads the back buffer's size and whether it
    // has depth.
    hr = m_backBuffer.Create(nWidth, nHeight, depthFormat);
    if (FAILED(hr))
    {
        return hr;
    }
    glGenVertexArrays(1, &m_vertexArray);
    // A core profile draws only with a vertex array bound. This one stays bound from here on, and
    // m_nEnabledAttributes mirrors which of its attributes are enabled.
    glBindVertexArray(m_vertexArray);
    glGenBuffers(1, &m_userPrimitiveBuffer);
    // Direct3D's clip-space depth runs from 0 to 1; its picture is not flipped.
    glClipControl(GL_LOWER_LEFT, GL_ZERO_TO_ONE);
    // Direct3D takes clockwise triangles as front-facing, whereas OpenGL starts out with
    // counter-clockwise.
    glFrontFace(GL_CW);
    glEnable(GL_TEXTURE_CUBE_MAP_SEAMLESS);
    // Texture levels go up and are read back with rows packed tight, as a
    // locked level holds them.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // What a shader reads from a colour the vertices do not carry: Direct3D's
    // white diffuse colour.
    glVertexAttrib4f(D3D9_ATTRIB_COLOR0, 1.0f, 1.0f, 1.0f, 1.0f);
    RestoreDefaultState();
    return S_OK;
}

D3D9Device::~D3D9Device()
{
    // Also runs for a device whose Initialize failed early: the names are then still 0, which
    // OpenGL ignores when deleting.
    glDeleteBuffers(1, &m_userPrimitiveBuffer);
    glDeleteVertexArrays(1, &m_vertexArray);
}

ULONG D3D9Device::Release()
{
    // The count is kept in a local because the members are gone once delete this has run.
    const ULONG nRefs = --m_nRefs;
    if (nRefs == 0)
    {
        delete this;
    }
    return nRefs;
}

// Shared by Initialize and Reset. m_nEnabledAttributes is left alone because it describes the
// vertex array, which survives a Reset, and not Direct3D state.
void D3D9Device::RestoreDefaultState()
{
    D3D9DefaultRenderStates(m_backBuffer.HasDepth(), m_renderStates.data());
    D3D9ApplyAllRenderStates(m_renderStates.data());
    for (DWORD dwStage = 0; dwStage < D3D9_TEXTURE_STAGES; ++dwStage)
    {
        D3D9DefaultStageStates(dwStage, m_stageStates[dwStage].data());
    }
    // No reference is released here, nor in Unbind or DrawPrimitiveUP, so a setter that took one
    // would leak it.
    m_textures.fill(nullptr);
    // A fresh Stream has frequency 1, which turns instancing off again.
    m_streams.fill(Stream{});
    m_pIndices = nullptr;
    m_pDecl = nullptr;
    m_dwFVF = 0;
    m_fvfElements.clear();
    m_pProgram = nullptr;
    m_world = m_view = m_projection = kIdentity;
    m_viewport = {0, 0, m_backBuffer.Width(), m_backBuffer.Height(), 0.0f, 1.0f};
    ApplyViewport();
    // A Reset in the middle of a scene ends it; the next draw needs a new BeginScene.
    m_bInScene = false;
}

void D3D9Device::ApplyViewport() const
{
    // Direct3D counts Y from the top of the back buffer, OpenGL from the bottom.
    const GLint y = static_cast<GLint>(m_backBuffer.Height()) - static_cast<GLint>(m_viewport.Y + m_viewport.Height);
    // With a back buffer 600 high, a viewport at Y 100 and 200 high gets y = 600 - 300 = 300. The
    // subtraction is signed, so a viewport reaching below the back buffer gives a negative y and
    // does not wrap.
    glViewport(static_cast<GLint>(m_viewport.X), y, static_cast<GLsizei>(m_viewport.Width),
               static_cast<GLsizei>(m_viewport.Height));
    glDepthRange(m_viewport.MinZ, m_viewport.MaxZ);
}

// Must be paired with CountObjectDestroyed using the same flag. The counts are unsigned, so a
// mismatch could wrap the default-pool count and make every later Reset fail.
void D3D9Device::CountObjectCreated(bool bDefaultPool)
{
    ++m_nLiveObjects;
    m_nLiveDefaultPoolObjects += bDefaultPool ? 1 : 0;
}

void D3D9Device::CountObjectDestroyed(bool bDefaultPool)
{
    --m_nLiveObjects;
    m_nLiveDefaultPoolObjects -= bDefaultPool ? 1 : 0;
}

void D3D9Device::Unbind(IDirect3DVertexBuffer9* pBuffer)
{
    // One buffer may feed several streams, so the loop does not stop at the first match. Offset,
    // stride and frequency stay; a draw that still uses the stream then fails in PrepareDraw.
    for (Stream& stream : m_streams)
    {
        if (stream.pBuffer == pBuffer)
        {
            stream.pBuffer = nullptr;
        }
    }
}

void D3D9Device::Unbind(IDirect3DIndexBuffer9* pBuffer)
{
    if (m_pIndices == pBuffer)
    {
        m_pIndices = nullptr;
    }
}

void D3D9Device::Unbind(IDirect3DVertexDeclaration9* pDecl)
{
    if (m_pDecl == pDecl)
    {
        // Later draws fall back to the FVF layout if one is set; otherwise PrepareDraw refuses
        // them.
        m_pDecl = nullptr;
    }
}

void D3D9Device::Unbind(IDirect3DBaseTexture9* pTexture)
{
    for (IDirect3DBaseTexture9*& pBound : m_textures)
    {
        if (pBound == pTexture)
        {
            pBound = nullptr;
        }
    }
}

void D3D9Device::Unbind(IDirect3DShaderProgram9* pProgram)
{
    if (m_pProgram == pProgram)
    {
        // Without a program, PrepareDraw goes back to the fixed-function path.
        m_pProgram = nullptr;
    }
}

HRESULT D3D9Device::CreateVertexBuffer(UINT nLength, DWORD dwUsage, DWORD dwFVF, D3DPOOL pool,
                                       IDirect3DVertexBuffer9** ppVertexBuffer, void* pSharedHandle)
{
    HRESULT hr = CheckCreation("vertex buffer", ppVertexBuffer, pool, pSharedHandle);
    // Further checks run only while hr is still a success, so the first failure is the one logged
    // and returned.
    if (SUCCEEDED(hr) && nLength == 0)
    {
        hr = D3D9Fail(D3DERR_INVALIDCALL, "vertex buffer", "length 0");
    }
    if (FAILED(hr))
    {
        return hr;
    }
    // The lambda puts off the construction until Deliver can catch its failure.
    return Deliver(
        "vertex buffer", [&] { return new D3D9VertexBuffer(this, nLength, dwUsage, dwFVF, pool); }, ppVertexBuffer);
}

HRESULT D3D9Device::CreateIndexBuffer(UINT nLength, DWORD dwUsage, D3DFORMAT format, D3DPOOL pool,
                                      IDirect3DIndexBuffer9** ppIndexBuffer, void* pSharedHandle)
{
    HRESULT hr = CheckCreation("index buffer", ppIndexBuffer, pool, pSharedHandle);
    // Only 16-bit and 32-bit indices exist, and a draw derives both the OpenGL type and the byte
    // offset from this choice.
    if (SUCCEEDED(hr) && (nLength == 0 || (format != D3DFMT_INDEX16 && format != D3DFMT_INDEX32)))
    {
        hr = D3D9Fail(D3DERR_INVALIDCALL, "index buffer",
                      "length %u, format %u: needs a length and INDEX16 or "
                      "INDEX32",
                      nLength, static_cast<unsigned>(format));
    }
    if (FAILED(hr))
    {
        return hr;
    }
    return Deliver(
        "index buffer", [&] { return new D3D9IndexBuffer(this, nLength, dwUsage, format, pool); }, ppIndexBuffer);
}

HRESULT D3D9Device::CreateVertexDeclaration(const D3DVERTEXELEMENT9* pElements, IDirect3DVertexDeclaration9** ppDecl)
{
    if (ppDecl == nullptr)
    {
        return D3D9Fail(D3DERR_INVALIDCALL, "vertex declaration", "no out pointer");
    }
    // The elements are gathered in a local vector and moved into the declaration, so a failed read
    // leaves *ppDecl untouched.
    std::vector<D3DVERTEXELEMENT9> elements;
    const HRESULT hr = D3D9ReadElements("vertex declaration", pElements, &elements);
    if (FAILED(hr))
    {
        return hr;
    }
    *ppDecl = new D3D9VertexDeclaration(this, std::move(elements));
    return S_OK;
}

HRESULT D3D9Device::CreateTexture(UINT nWidth, UINT nHeight, UINT nLevels, DWORD dwUsage, D3DFORMAT format,
                                  D3DPOOL pool, IDirect3DTexture9** ppTexture, void* pSharedHandle)
{
    D3D9TextureFormat glFormat;
    HRESULT hr = CheckCreation("texture", ppTexture, pool, pSharedHandle);
    // nLevels is rewritten in place: after this line it holds the real count, never 0, and that is
    // what the constructor receives.
    hr = SUCCEEDED(hr) ? CheckLevels("texture", nWidth, nHeight, &nLevels) : hr;
    hr = SUCCEEDED(hr) ? CheckTextureFormat("texture", format, &glFormat) : hr;
    if (FAILED(hr))
    {
        return hr;
    }
    return Deliver(
        "texture", [&] { return new D3D9Texture(this, nWidth, nHeight, nLevels, dwUsage, format, glFormat, pool); },
        ppTexture);
}

HRESULT D3D9Device::CreateCubeTexture(UINT nEdgeLength, UINT nLevels, DWORD dwUsage, D3DFORMAT format, D3DPOOL pool,
                                      IDirect3DCubeTexture9** ppCubeTexture, void* pSharedHandle)
{
    D3D9TextureFormat glFormat;
    HRESULT hr = CheckCreation("cube texture", ppCubeTexture, pool, pSharedHandle);
    // The faces are square, so the edge serves as both width and height.
    hr = SUCCEEDED(hr) ? CheckLevels("cube texture", nEdgeLength, nEdgeLength, &nLevels) : hr;
    hr = SUCCEEDED(hr) ? CheckTextureFormat("cube texture", format, &glFormat) : hr;
    if (FAILED(hr))
    {
        return hr;
    }
    return Deliver(
        "cube texture",
        [&] { return new D3D9CubeTexture(this, nEdgeLength, nLevels, dwUsage, format, glFormat, pool); },
        ppCubeTexture);
}

HRESULT D3D9Device::CreateShaderProgram(LPCSTR pName, LPCSTR pVertexSource, LPCSTR pFragmentSource,
                                        IDirect3DShaderProgram9** ppProgram)
{
    // The label stands in for a missing name both in error messages and in the finished object.
    const char* pLabel = pName != nullptr ? pName : "shader program";
    if (ppProgram == nullptr)
    {
        return D3D9Fail(D3DERR_INVALIDCALL, pLabel, "no out pointer");
    }
    GLuint program = 0;
    const HRESULT hr = D3D9LinkProgram(pLabel, pVertexSource, pFragmentSource, &program);
    if (FAILED(hr))
    {
        return hr;
    }
    *ppProgram = new D3D9ShaderProgram(this, pLabel, program);
    return S_OK;
}

HRESULT D3D9Device::Reset(D3DPRESENT_PARAMETERS* pParameters)
{
    if (pParameters == nullptr)
    {
        return D3D9Fail(D3DERR_INVALIDCALL, "device", "Reset without presentation parameters");
    }
    // Checked before the back buffer is touched, so a refused Reset changes nothing. Objects from
    // other pools may stay alive, but they lose their bindings in RestoreDefaultState.
    if (m_nLiveDefaultPoolObjects > 0)
    {
        return D3D9Fail(D3DERR_INVALIDCALL, "device", "Reset while %u D3DPOOL_DEFAULT resources are alive",
                        m_nLiveDefaultPoolObjects);
    }
    // D3DFMT_UNKNOWN asks for a back buffer without depth, which also leaves depth testing off in
    // the restored defaults.
    const D3DFORMAT depthFormat =
        pParameters->EnableAutoDepthStencil != FALSE ? pParameters->AutoDepthStencilFormat : D3DFMT_UNKNOWN;
    const HRESULT hr = m_backBuffer.Create(pParameters->BackBufferWidth, pParameters->BackBufferHeight, depthFormat);
    if (FAILED(hr))
    {
        // The defaults are not restored on this path, so render states and bindings keep their
        // earlier values.
        return hr;
    }
    RestoreDefaultState();
    return S_OK;
}

HRESULT D3D9Device::GetDeviceCaps(D3DCAPS9* pCaps)
{
    if (pCaps == nullptr)
    {
        return D3D9Fail(D3DERR_INVALIDCALL, "device", "GetDeviceCaps without an out pointer");
    }
    // The one major version given to the constructor sets both stages: 3 reports vertex and pixel
    // shaders 3.0.
    D3D9GLGetCaps(m_nVertexShaderMajor, pCaps);
    return S_OK;
}

HRESULT D3D9Device::GetAdapterIdentifier(D3DADAPTER_IDENTIFIER9* pIdentifier)
{
    if (pIdentifier == nullptr)
    {
        return D3D9Fail(D3DERR_INVALIDCALL, "device", "GetAdapterIdentifier without an out pointer");
    }
    const auto copy = [](char* pTo, GLenum name) {
        const GLubyte* pText = glGetString(name);
        // Longer text is cut to fit and still ends in a zero; a null from OpenGL becomes an empty
        // string. Only Driver and Description are filled, so the other fields keep what the caller
        // had in them.
        std::snprintf(pTo, MAX_DEVICE_IDENTIFIER_STRING, "%s", pText ? reinterpret_cast<const char*>(pText) : "");
    };
    copy(pIdentifier->Driver, GL_VENDOR);
    copy(pIdentifier->Description, GL_RENDERER);
    return S_OK;
}
