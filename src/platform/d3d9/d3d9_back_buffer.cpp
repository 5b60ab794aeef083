/*
 * Keeps an off-screen framebuffer whose picture can be blitted to the window or read back into
 * memory. Create checks its arguments, frees the old OpenGL objects and builds new ones; Destroy
 * serves it, its failure path and the destructor alike. All of these call OpenGL directly, so a
 * context must be current when they run, destruction included.
 */
#include "platform/d3d9/d3d9_back_buffer.h"

#include "platform/d3d9/d3d9_log.h"

#include <algorithm>

namespace {
// The renderbuffer format and attachment point of a depth format.
bool DepthStorageOf(D3DFORMAT format, GLenum* pInternalFormat, GLenum* pAttachment)
{
    switch (format)
    {
    case D3DFMT_D16:
        *pInternalFormat = GL_DEPTH_COMPONENT16;
        *pAttachment = GL_DEPTH_ATTACHMENT;
        return true;
    case D3DFMT_D24X8:
        *pInternalFormat = GL_DEPTH_COMPONENT24;
        *pAttachment = GL_DEPTH_ATTACHMENT;
        return true;
    case D3DFMT_D32:
        *pInternalFormat = GL_DEPTH_COMPONENT32;
        *pAttachment = GL_DEPTH_ATTACHMENT;
        return true;
    // The one format here with stencil bits, so it needs the combined attachment point.
    case D3DFMT_D24S8:
        *pInternalFormat = GL_DEPTH24_STENCIL8;
        *pAttachment = GL_DEPTH_STENCIL_ATTACHMENT;
        return true;
    // The outputs stay unwritten, so the result must be tested before they are used.
    default: return false;
    }
}
}  // namespace

D3D9BackBuffer::~D3D9BackBuffer()
{
    Destroy();
}

void D3D9BackBuffer::Destroy()
{
    // OpenGL ignores the name 0 in these calls, so this also works before the first Create or
    // without a depth buffer.
    glDeleteFramebuffers(1, &m_framebuffer);
    glDeleteRenderbuffers(1, &m_colour);
    glDeleteRenderbuffers(1, &m_depth);
    // Zeroed so that a second Destroy cannot delete names OpenGL has since given to other objects.
    m_framebuffer = m_colour = m_depth = 0;
}

HRESULT D3D9BackBuffer::Create(UINT nWidth, UINT nHeight, D3DFORMAT depthFormat)
{
    GLenum depthInternalFormat = 0;
    GLenum depthAttachment = 0;
    // Both argument checks come before Destroy, so a refused call leaves the current buffers as
    // they were.
    if (depthFormat != D3DFMT_UNKNOWN && !DepthStorageOf(depthFormat, &depthInternalFormat, &depthAttachment))
    {
        return D3D9Fail(D3DERR_INVALIDCALL, "back buffer", "depth format %u is not a depth-stencil format",
                        static_cast<unsigned>(depthFormat));
    }
    if (nWidth == 0 || nHeight == 0)
    {
        return D3D9Fail(D3DERR_INVALIDCALL, "back buffer", "size %u x %u is empty", nWidth, nHeight);
    }
    Destroy();
    m_nWidth = nWidth;
    m_nHeight = nHeight;
    m_depthFormat = depthFormat;
    const GLsizei width = static_cast<GLsizei>(nWidth);
    const GLsizei height = static_cast<GLsizei>(nHeight);
    glGenFramebuffers(1, &m_framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    glGenRenderbuffers(1, &m_colour);
    glBindRenderbuffer(GL_RENDERBUFFER, m_colour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_colour);
    // HasDepth reads m_depthFormat, so that member must be set before this point.
    if (HasDepth())
    {
        glGenRenderbuffers(1, &m_depth);
        glBindRenderbuffer(GL_RENDERBUFFER, m_depth);
        glRenderbufferStorage(GL_RENDERBUFFER, depthInternalFormat, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, depthAttachment, GL_RENDERBUFFER, m_depth);
    }
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE)
    {
        // The old buffers are already gone here, so after this failure there are none until
        // another Create succeeds.
        Destroy();
        return D3D9Fail(D3DERR_OUTOFVIDEOMEMORY, "back buffer", "%u x %u framebuffer incomplete (status 0x%X)", nWidth,
                        nHeight, status);
    }
    return S_OK;
}

void D3D9BackBuffer::CopyToWindow(UINT nWindowWidth, UINT nWindowHeight) const
{
    // At equal sizes each pixel maps to one pixel and nearest copies it exactly; otherwise linear
    // filtering smooths the scaling.
    const bool bSameSize = nWindowWidth == m_nWidth && nWindowHeight == m_nHeight;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, static_cast<GLint>(m_nWidth), static_cast<GLint>(m_nHeight), 0, 0,
                      static_cast<GLint>(nWindowWidth), static_cast<GLint>(nWindowHeight), GL_COLOR_BUFFER_BIT,
                      bSameSize ? GL_NEAREST : GL_LINEAR);
    // Binds both the read and the draw target again, so later drawing goes to this buffer and not
    // to the window.
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
}

void D3D9BackBuffer::Read(std::vector<uint8_t>* pRGBA) const
{
    const size_t nRowBytes = static_cast<size_t>(m_nWidth) * 4;
    pRGBA->resize(nRowBytes * m_nHeight);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, static_cast<GLsizei>(m_nWidth), static_cast<GLsizei>(m_nHeight), GL_RGBA, GL_UNSIGNED_BYTE,
                 pRGBA->data());
    // OpenGL reads from the bottom row up.
    for (UINT nRow = 0; nRow < m_nHeight / 2; ++nRow)
    {
        // Swaps a row with its mirror image. Of 5 rows, 0 swaps with 4 and 1 with 3, while the
        // middle one stays.
        uint8_t* pTop = pRGBA->data() + nRowBytes * nRow;
        uint8_t* pBottom = pRGBA->data() + nRowBytes * (m_nHeight - 1 - nRow);
        std::swap_ranges(pTop, pTop + nRowBytes, pBottom);
    }
}
