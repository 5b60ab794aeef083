/*
 * Implements vertex and index buffers in the same way: each passes locking on to its storage
 * member and keeps a description, filled in at construction, that GetDesc copies out. The index
 * buffer also translates its format into the type and size of one index.
 */
#include "platform/d3d9/d3d9_buffer.h"

#include "platform/d3d9/d3d9_log.h"

// The base class is told whether the buffer is in D3DPOOL_DEFAULT, the pool whose live resources
// make the device's Reset fail.
D3D9VertexBuffer::D3D9VertexBuffer(D3D9Device* pDevice, UINT nLength, DWORD dwUsage, DWORD dwFVF, D3DPOOL pool)
    : D3D9Object(pDevice, pool == D3DPOOL_DEFAULT),
      m_storage(nLength, dwUsage), m_desc{D3DFMT_VERTEXDATA, D3DRTYPE_VERTEXBUFFER, dwUsage, pool, nLength, dwFVF}
{
}

HRESULT D3D9VertexBuffer::Lock(UINT nOffsetToLock, UINT nSizeToLock, void** ppbData, DWORD dwFlags)
{
    return m_storage.Lock("vertex buffer", nOffsetToLock, nSizeToLock, ppbData, dwFlags);
}

HRESULT D3D9VertexBuffer::Unlock()
{
    return m_storage.Unlock("vertex buffer");
}

HRESULT D3D9VertexBuffer::GetDesc(D3DVERTEXBUFFER_DESC* pDesc)
{
    if (pDesc == nullptr)
    {
        return D3D9Fail(D3DERR_INVALIDCALL, "vertex buffer", "GetDesc without an out pointer");
    }
    *pDesc = m_desc;
    return S_OK;
}

D3D9IndexBuffer::D3D9IndexBuffer(D3D9Device* pDevice, UINT nLength, DWORD dwUsage, D3DFORMAT format, D3DPOOL pool)
    : D3D9Object(pDevice, pool == D3DPOOL_DEFAULT),
      m_storage(nLength, dwUsage), m_desc{format, D3DRTYPE_INDEXBUFFER, dwUsage, pool, nLength}
{
}

HRESULT D3D9IndexBuffer::Lock(UINT nOffsetToLock, UINT nSizeToLock, void** ppbData, DWORD dwFlags)
{
    return m_storage.Lock("index buffer", nOffsetToLock, nSizeToLock, ppbData, dwFlags);
}

HRESULT D3D9IndexBuffer::Unlock()
{
    return m_storage.Unlock("index buffer");
}

HRESULT D3D9IndexBuffer::GetDesc(D3DINDEXBUFFER_DESC* pDesc)
{
    if (pDesc == nullptr)
    {
        return D3D9Fail(D3DERR_INVALIDCALL, "index buffer", "GetDesc without an out pointer");
    }
    *pDesc = m_desc;
    return S_OK;
}

GLenum D3D9IndexBuffer::IndexType() const
{
    // Any format but D3DFMT_INDEX32 counts as 16-bit; IndexSize makes the same choice, and the two
    // must agree.
    return m_desc.Format == D3DFMT_INDEX32 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT;
}

UINT D3D9IndexBuffer::IndexSize() const
{
    // In bytes: index 10 starts at byte 40 with 32-bit indices and at byte 20 with 16-bit ones.
    return m_desc.Format == D3DFMT_INDEX32 ? 4 : 2;
}
