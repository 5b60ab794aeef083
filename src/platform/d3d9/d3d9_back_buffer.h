// The device's back buffer: a framebuffer object of its own with an RGBA8
// colour buffer and the depth(-stencil) buffer of the chosen format. A reset
// recreates it at the new size; presenting copies it to the window.
#pragma once

#include "platform/d3d9/d3d9_types.h"

#include <epoxy/gl.h>

#include <cstdint>
#include <vector>

class D3D9BackBuffer
{
public:
    D3D9BackBuffer() = default;
    ~D3D9BackBuffer();
    D3D9BackBuffer(const D3D9BackBuffer&) = delete;
    D3D9BackBuffer& operator=(const D3D9BackBuffer&) = delete;

    // Replaces the buffers; D3DFMT_UNKNOWN gives no depth buffer. Leaves the
    // framebuffer bound for drawing.
    HRESULT Create(UINT nWidth, UINT nHeight, D3DFORMAT depthFormat);

    void CopyToWindow(UINT nWindowWidth, UINT nWindowHeight) const;
    // RGBA8 rows from the top of the picture down.
    void Read(std::vector<uint8_t>* pRGBA) const;

    UINT Width() const { return m_nWidth; }
    UINT Height() const { return m_nHeight; }
    bool HasDepth() const { return m_depthFormat != D3DFMT_UNKNOWN; }
    bool HasStencil() const { return m_depthFormat == D3DFMT_D24S8; }

private:
    void Destroy();

    GLuint m_framebuffer = 0;
    GLuint m_colour = 0;
    GLuint m_depth = 0;
    UINT m_nWidth = 0;
    UINT m_nHeight = 0;
    D3DFORMAT m_depthFormat = D3DFMT_UNKNOWN;
};
