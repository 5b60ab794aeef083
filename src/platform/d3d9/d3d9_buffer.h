// Vertex and index buffers.
#pragma once

#include "platform/d3d9/d3d9_buffer_storage.h"
#include "platform/d3d9/d3d9_object.h"

// Holds its storage by value, so the OpenGL buffer is deleted together with this object, and a
// name taken from Name() must not be used after that.
class D3D9VertexBuffer final : public D3D9Object<IDirect3DVertexBuffer9>
{
public:
    D3D9VertexBuffer(D3D9Device* pDevice, UINT nLength, DWORD dwUsage, DWORD dwFVF, D3DPOOL pool);

    HRESULT Lock(UINT nOffsetToLock, UINT nSizeToLock, void** ppbData, DWORD dwFlags) override;
    HRESULT Unlock() override;
    HRESULT GetDesc(D3DVERTEXBUFFER_DESC* pDesc) override;

    // StreamSources reads this at each draw and uses 0 in its place for a stream without a buffer.
    GLuint Name() const { return m_storage.Name(); }

private:
    D3D9BufferStorage m_storage;
    D3DVERTEXBUFFER_DESC m_desc;
};

class D3D9IndexBuffer final : public D3D9Object<IDirect3DIndexBuffer9>
{
public:
    D3D9IndexBuffer(D3D9Device* pDevice, UINT nLength, DWORD dwUsage, D3DFORMAT format, D3DPOOL pool);

    HRESULT Lock(UINT nOffsetToLock, UINT nSizeToLock, void** ppbData, DWORD dwFlags) override;
    HRESULT Unlock() override;
    HRESULT GetDesc(D3DINDEXBUFFER_DESC* pDesc) override;

    GLuint Name() const { return m_storage.Name(); }
    // GL_UNSIGNED_SHORT or GL_UNSIGNED_INT, and the bytes of one index.
    GLenum IndexType() const;
    // DrawIndexedPrimitive multiplies its start index by this to get a byte offset: with 2-byte
    // indices, index 30 starts at byte 60.
    UINT IndexSize() const;

private:
    D3D9BufferStorage m_storage;
    D3DINDEXBUFFER_DESC m_desc;
};
