#include "platform/d3d9/d3d9_buffer_storage.h"

#include "platform/d3d9/d3d9_log.h"
#include "platform/d3d9/d3d9_types.h"

#include <algorithm>

D3D9BufferStorage::D3D9BufferStorage(UINT nSize, DWORD dwUsage)
    : m_copy(nSize), m_glUsage((dwUsage & D3DUSAGE_DYNAMIC) != 0 ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW)
{
    glGenBuffers(1, &m_name);
    // Uploads go through the copy-write target so that the vertex-array state
    // (the element-array binding above all) is never disturbed.
    glBindBuffer(GL_COPY_WRITE_BUFFER, m_name);
    glBufferData(GL_COPY_WRITE_BUFFER, nSize, nullptr, m_glUsage);
}

D3D9BufferStorage::~D3D9BufferStorage()
{
    glDeleteBuffers(1, &m_name);
}

HRESULT D3D9BufferStorage::Lock(const char* pOwner, UINT nOffset, UINT nSize, void** ppData, DWORD dwFlags)
{
    if (ppData == nullptr)
    {
        return D3D9Fail(D3DERR_INVALIDCALL, pOwner, "Lock without an out pointer");
    }
    if (nOffset == 0 && nSize == 0)
    {
        nSize = Size();
    }
    if (nOffset > Size() || nSize > Size() - nOffset)
    {
        return D3D9Fail(D3DERR_INVALIDCALL, pOwner, "Lock of bytes %u to %u outside the %u-byte buffer", nOffset,
                        nOffset + nSize, Size());
    }
    if ((dwFlags & D3DLOCK_READONLY) == 0)
    {
        if (m_nDirtyBegin == m_nDirtyEnd)
        {
            m_nDirtyBegin = nOffset;
            m_nDirtyEnd = nOffset + nSize;
        }
        else
        {
            m_nDirtyBegin = std::min(m_nDirtyBegin, nOffset);
            m_nDirtyEnd = std::max(m_nDirtyEnd, nOffset + nSize);
        }
        m_bDiscard = m_bDiscard || (dwFlags & D3DLOCK_DISCARD) != 0;
    }
    ++m_nLocks;
    *ppData = m_copy.data() + nOffset;
    return S_OK;
}

HRESULT D3D9BufferStorage::Unlock(const char* pOwner)
{
    if (m_nLocks == 0)
    {
        return D3D9Fail(D3DERR_INVALIDCALL, pOwner, "Unlock of a buffer that is not locked");
    }
    if (--m_nLocks > 0 || m_nDirtyBegin == m_nDirtyEnd)
    {
        return S_OK;
    }
    glBindBuffer(GL_COPY_WRITE_BUFFER, m_name);
    if (m_bDiscard)
    {
        // Fresh storage: draws still queued on the old contents keep them, and
        // the upload does not wait for them. Bytes outside the locked range are
        // undefined after a discard, so only those locked are sent.
        glBufferData(GL_COPY_WRITE_BUFFER, Size(), nullptr, m_glUsage);
    }
    glBufferSubData(GL_COPY_WRITE_BUFFER, m_nDirtyBegin, m_nDirtyEnd - m_nDirtyBegin, m_copy.data() + m_nDirtyBegin);
    m_nDirtyBegin = m_nDirtyEnd = 0;
    m_bDiscard = false;
    return S_OK;
}
