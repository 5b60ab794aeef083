// Drawing: binding the program, the textures and the vertex streams of the
// current state, then one OpenGL draw per Direct3D draw.
#include "platform/d3d9/d3d9_device.h"

#include "platform/d3d9/d3d9_attribute_locations.h"
#include "platform/d3d9/d3d9_buffer.h"
#include "platform/d3d9/d3d9_log.h"
#include "platform/d3d9/d3d9_render_state_gl.h"
#include "platform/d3d9/d3d9_shader_program_gl.h"
#include "platform/d3d9/d3d9_vertex_declaration.h"
#include "platform/d3d9/d3d9_vertex_format.h"

#include <algorithm>

namespace {
// A stream's frequency packs a flag into its top bits and a number into the rest; masking the
// flags off leaves the instance count or the divisor.
constexpr UINT kFrequencyFlags = D3DSTREAMSOURCE_INDEXEDDATA | D3DSTREAMSOURCE_INSTANCEDATA;

// The OpenGL primitive and vertex (or index) count of nPrimitives primitives.
bool PrimitiveOf(D3DPRIMITIVETYPE type, UINT nPrimitives, GLenum* pMode, GLsizei* pCount)
{
    const GLsizei n = static_cast<GLsizei>(nPrimitives);
    // Lists spend whole sets of vertices on each primitive, while strips and fans share them: 10
    // triangles take 30 vertices as a list but 12 as a strip or fan.
    switch (type)
    {
    case D3DPT_POINTLIST:
        *pMode = GL_POINTS;
        *pCount = n;
        return true;
    case D3DPT_LINELIST:
        *pMode = GL_LINES;
        *pCount = 2 * n;
        return true;
    case D3DPT_LINESTRIP:
        *pMode = GL_LINE_STRIP;
        *pCount = n + 1;
        return true;
    case D3DPT_TRIANGLELIST:
        *pMode = GL_TRIANGLES;
        *pCount = 3 * n;
        return true;
    case D3DPT_TRIANGLESTRIP:
        *pMode = GL_TRIANGLE_STRIP;
        *pCount = n + 2;
        return true;
    case D3DPT_TRIANGLEFAN:
        *pMode = GL_TRIANGLE_FAN;
        *pCount = n + 2;
        return true;
    // The outputs stay unset here, so callers must test the result before using them.
    default: return false;
    }
}

// Limits drawing to a rectangle given from the top left of a back buffer of
// height nHeight.
void Scissor(LONG x1, LONG y1, LONG x2, LONG y2, UINT nHeight)
{
    // OpenGL wants the lower left corner and a size: rows 100 to 300 of a 600-high buffer become y
    // = 300 and height 200, the same flip as in ApplyViewport.
    glScissor(x1, static_cast<GLint>(nHeight) - y2, x2 - x1, y2 - y1);
}
}  // namespace

const std::vector<D3DVERTEXELEMENT9>* D3D9Device::CurrentElements() const
{
    // A declaration takes precedence over an FVF. The result points into the declaration or the
    // device and is meant for the current draw only.
    if (m_pDecl != nullptr)
    {
        return &static_cast<D3D9VertexDeclaration*>(m_pDecl)->Elements();
    }
    return m_dwFVF != 0 ? &m_fvfElements : nullptr;
}

UINT D3D9Device::InstanceCount() const
{
    const UINT nSetting = m_streams[0].nFrequency;
    // Only stream 0 carries the instance count: INDEXEDDATA | 100 draws 100 copies, and a setting
    // without that flag draws one.
    return (nSetting & D3DSTREAMSOURCE_INDEXEDDATA) != 0 ? nSetting & ~kFrequencyFlags : 1;
}

std::array<D3D9Device::StreamSource, D3D9Device::kStreams> D3D9Device::StreamSources(bool bInstanced) const
{
    std::array<StreamSource, kStreams> sources{};
    for (UINT i = 0; i < kStreams; ++i)
    {
        const Stream& stream = m_streams[i];
        // Both conditions are needed: an instance stream left set up from an earlier draw steps
        // per vertex again when the current draw is not instanced.
        const bool bPerInstance = bInstanced && (stream.nFrequency & D3DSTREAMSOURCE_INSTANCEDATA) != 0;
        // Divisor 0 advances the stream with each vertex, and INSTANCEDATA | 1 moves it on once
        // per copy. Buffer 0 marks an empty stream, which PrepareDraw rejects only if an element
        // reads from it.
        sources[i] = {stream.pBuffer != nullptr ? static_cast<D3D9VertexBuffer*>(stream.pBuffer)->Name() : 0,
                      stream.nOffset, stream.nStride, bPerInstance ? stream.nFrequency & ~kFrequencyFlags : 0};
    }
    return sources;
}

HRESULT D3D9Device::PrepareDraw(const char* pCall, const std::array<StreamSource, kStreams>& sources)
{
    const std::vector<D3DVERTEXELEMENT9>* pElements = CurrentElements();
    if (!m_bInScene || pElements == nullptr)
    {
        return D3D9Fail(D3DERR_INVALIDCALL, "device", "%s %s", pCall,
                        m_bInScene ? "without a vertex declaration or FVF" : "outside BeginScene/EndScene");
    }
    GLuint nEnabled = 0;
    bool bPretransformed = false;
    for (const D3DVERTEXELEMENT9& element : *pElements)
    {
        // The range test comes first because the stream number is used as an index. A failure here
        // may leave some attribute pointers changed, but neither the enabled set nor its mirror
        // has been touched, so the two still agree.
        if (element.Stream >= kStreams || sources[element.Stream].buffer == 0)
        {
            return D3D9Fail(D3DERR_INVALIDCALL, "device", "%s: stream %u has no vertex buffer", pCall, element.Stream);
        }
        const StreamSource& source = sources[element.Stream];
        D3D9AttributeFormat format;
        GLuint location;
        D3D9AttributeFormatOf(element.Type, &format);
        D3D9AttributeLocationOf(element.Usage, element.UsageIndex, &location);
        bPretransformed = bPretransformed || element.Usage == D3DDECLUSAGE_POSITIONT;
        // glVertexAttribPointer records whichever buffer is bound at that moment, so the bind has
        // to precede it. Its last argument is then a byte offset: stream offset 64 plus element
        // offset 12 gives 76.
        glBindBuffer(GL_ARRAY_BUFFER, source.buffer);
        glVertexAttribPointer(location, format.nComponents, format.type, format.bNormalized,
                              static_cast<GLsizei>(source.nStride),
                              reinterpret_cast<const void*>(static_cast<uintptr_t>(source.nOffset + element.Offset)));
        // Set every time, even to 0, because the vertex array remembers the divisor of an earlier
        // instanced draw.
        glVertexAttribDivisor(location, source.divisor);
        nEnabled |= 1u << location;
    }
    for (GLuint location = 0; location < D3D9_ATTRIB_COUNT; ++location)
    {
        const GLuint bit = 1u << location;
        // Only differences reach OpenGL: going from locations 0 and 1 to 0 and 2 disables 1 and
        // enables 2. A disabled location reads its constant value, such as the white set for the
        // diffuse colour in Initialize.
        if ((nEnabled & bit) != (m_nEnabledAttributes & bit))
        {
            (nEnabled & bit) != 0 ? glEnableVertexAttribArray(location) : glDisableVertexAttribArray(location);
        }
    }
    // Must follow the loop, which compares against the previous draw's set.
    m_nEnabledAttributes = nEnabled;

    if (m_pProgram != nullptr)
    {
        static_cast<D3D9ShaderProgram*>(m_pProgram)->Apply();
    }
    else
    {
        // The fixed pipeline uses the transforms, the render states and stage 0 alone.
        // bPretransformed tells it that the positions were declared as already transformed, with
        // the viewport passed alongside.
        m_fixedFunction.Apply({&m_world, &m_view, &m_projection, m_renderStates.data(), m_stageStates[0].data(),
                               m_textures[0], bPretransformed, m_viewport});
    }
    return S_OK;
}

// The unnamed parameters give the range of vertices used, which the OpenGL call below does not
// need.
HRESULT D3D9Device::DrawIndexedPrimitive(D3DPRIMITIVETYPE type, INT nBaseVertexIndex, UINT, UINT, UINT nStartIndex,
                                         UINT nPrimitiveCount)
{
    GLenum mode;
    GLsizei nCount;
    if (!PrimitiveOf(type, nPrimitiveCount, &mode, &nCount))
    {
        return D3D9Fail(D3DERR_INVALIDCALL, "device", "DrawIndexedPrimitive: primitive type %u",
                        static_cast<unsigned>(type));
    }
    if (m_pIndices == nullptr)
    {
        return D3D9Fail(D3DERR_INVALIDCALL, "device", "DrawIndexedPrimitive without an index buffer");
    }
    const bool bInstanced = (m_streams[0].nFrequency & D3DSTREAMSOURCE_INDEXEDDATA) != 0;
    const HRESULT hr = PrepareDraw("DrawIndexedPrimitive", StreamSources(bInstanced));
    if (FAILED(hr))
    {
        return hr;
    }
    const D3D9IndexBuffer* pIndices = static_cast<D3D9IndexBuffer*>(m_pIndices);
    // The element binding belongs to the vertex array, so it is made for each draw from the
    // current index buffer.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, pIndices->Name());
    // OpenGL takes a byte offset in the form of a pointer. The index is widened before the
    // multiplication so that, with 64-bit pointers, a large product does not wrap at 32 bits.
    const void* pFirst = reinterpret_cast<const void*>(static_cast<uintptr_t>(nStartIndex) * pIndices->IndexSize());
    // The base vertex is added to each index and may be negative; a plain draw goes through the
    // same call with one instance.
    glDrawElementsInstancedBaseVertex(mode, nCount, pIndices->IndexType(), pFirst,
                                      static_cast<GLsizei>(InstanceCount()), nBaseVertexIndex);
    return S_OK;
}

HRESULT D3D9Device::DrawPrimitive(D3DPRIMITIVETYPE type, UINT nStartVertex, UINT nPrimitiveCount)
{
    GLenum mode;
    GLsizei nCount;
    if (!PrimitiveOf(type, nPrimitiveCount, &mode, &nCount))
    {
        return D3D9Fail(D3DERR_INVALIDCALL, "device", "DrawPrimitive: primitive type %u", static_cast<unsigned>(type));
    }
    // Instancing applies to indexed draws alone, so stream frequencies are ignored here.
    const HRESULT hr = PrepareDraw("DrawPrimitive", StreamSources(false));
    if (FAILED(hr))
    {
        return hr;
    }
    glDrawArrays(mode, static_cast<GLint>(nStartVertex), nCount);
    return S_OK;
}

HRESULT D3D9Device::DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT nPrimitiveCount, const void* pVertexData,
                                    UINT nVertexStride)
{
    GLenum mode;
    GLsizei nCount;
    if (!PrimitiveOf(type, nPrimitiveCount, &mode, &nCount) || pVertexData == nullptr || nVertexStride == 0)
    {
        return D3D9Fail(D3DERR_INVALIDCALL, "device", "DrawPrimitiveUP: primitive type %u, needs vertices and a stride",
                        static_cast<unsigned>(type));
    }
    glBindBuffer(GL_ARRAY_BUFFER, m_userPrimitiveBuffer);
    // Copies the vertices, so the caller may reuse its memory on return. Two listed triangles with
    // stride 20 take 6 * 20 = 120 bytes.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(nCount) * nVertexStride, pVertexData, GL_STREAM_DRAW);
    std::array<StreamSource, kStreams> sources = StreamSources(false);
    // Replaces stream 0 in the local array only; elements on other streams still read from their
    // bound buffers.
    sources[0] = {m_userPrimitiveBuffer, 0, nVertexStride, 0};
    const HRESULT hr = PrepareDraw("DrawPrimitiveUP", sources);
    if (SUCCEEDED(hr))
    {
        glDrawArrays(mode, 0, nCount);
    }
    // Direct3D leaves stream 0 unset after this call. That happens even when PrepareDraw fails,
    // but not when the arguments were refused above.
    m_streams[0].pBuffer = nullptr;
    m_streams[0].nOffset = m_streams[0].nStride = 0;
    return hr;
}

HRESULT D3D9Device::Clear(DWORD dwCount, const D3DRECT* pRects, DWORD dwFlags, D3DCOLOR color, float fZ,
                          DWORD dwStencil)
{
    const bool bDepth = (dwFlags & D3DCLEAR_ZBUFFER) != 0;
    const bool bStencil = (dwFlags & D3DCLEAR_STENCIL) != 0;
    if ((bDepth && !m_backBuffer.HasDepth()) || (bStencil && !m_backBuffer.HasStencil()) ||
        (dwCount > 0 && pRects == nullptr))
    {
        return D3D9Fail(D3DERR_INVALIDCALL, "device", "Clear of flags 0x%X: the back buffer has %s, %s", dwFlags,
                        m_backBuffer.HasDepth() ? "depth" : "no depth",
                        m_backBuffer.HasStencil() ? "stencil" : "no stencil");
    }
    GLbitfield mask = (dwFlags & D3DCLEAR_TARGET) != 0 ? GL_COLOR_BUFFER_BIT : 0;
    mask |= (bDepth ? GL_DEPTH_BUFFER_BIT : 0) | (bStencil ? GL_STENCIL_BUFFER_BIT : 0);
    FLOAT rgba[4];
    D3D9ColorToFloats(color, rgba);
    glClearColor(rgba[0], rgba[1], rgba[2], rgba[3]);
    glClearDepth(fZ);
    glClearStencil(static_cast<GLint>(dwStencil));
    // A clear writes every channel whatever the write masks, and only within
    // the viewport.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glStencilMask(0xFFFFFFFFu);
    glEnable(GL_SCISSOR_TEST);
    // Converted to signed because the caller's rectangles may have negative corners, which are
    // compared with these edges.
    const LONG vx1 = static_cast<LONG>(m_viewport.X);
    const LONG vy1 = static_cast<LONG>(m_viewport.Y);
    const LONG vx2 = static_cast<LONG>(m_viewport.X + m_viewport.Width);
    const LONG vy2 = static_cast<LONG>(m_viewport.Y + m_viewport.Height);
    if (dwCount == 0)
    {
        Scissor(vx1, vy1, vx2, vy2, m_backBuffer.Height());
        glClear(mask);
    }
    for (DWORD i = 0; i < dwCount; ++i)
    {
        // Each rectangle is cut to the viewport. With a viewport from 0 to 640, -10 to 50 becomes
        // 0 to 50, while 700 to 800 becomes 700 to 640 and is skipped, since a negative scissor
        // width is an OpenGL error.
        const LONG x1 = std::max(pRects[i].x1, vx1);
        const LONG y1 = std::max(pRects[i].y1, vy1);
        const LONG x2 = std::min(pRects[i].x2, vx2);
        const LONG y2 = std::min(pRects[i].y2, vy2);
        if (x1 < x2 && y1 < y2)
        {
            Scissor(x1, y1, x2, y2, m_backBuffer.Height());
            glClear(mask);
        }
    }
    glDisable(GL_SCISSOR_TEST);
    // Puts back the three write masks opened above from the stored render states; any other mask
    // changed for a clear needs restoring here too.
    D3D9ApplyRenderState(D3DRS_COLORWRITEENABLE, m_renderStates.data());
    D3D9ApplyRenderState(D3DRS_ZWRITEENABLE, m_renderStates.data());
    D3D9ApplyRenderState(D3DRS_STENCILWRITEMASK, m_renderStates.data());
    return S_OK;
}

HRESULT D3D9Device::BeginScene()
{
    if (m_bInScene)
    {
        return D3D9Fail(D3DERR_INVALIDCALL, "device", "BeginScene inside a scene");
    }
    // PrepareDraw refuses to draw while this is false.
    m_bInScene = true;
    return S_OK;
}

HRESULT D3D9Device::EndScene()
{
    if (!m_bInScene)
    {
        return D3D9Fail(D3DERR_INVALIDCALL, "device", "EndScene without BeginScene");
    }
    m_bInScene = false;
    return S_OK;
}
