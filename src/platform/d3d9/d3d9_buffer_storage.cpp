#include "platform/d3d9/d3d9_buffer_storage.h"

#include "platform/d3d9/d3d9_log.h"
#include "platform/d3d9/d3d9_types.h"

#include <algorithm>
#include <cstring>

D3D9BufferStorage::D3D9BufferStorage(UINT nSize, DWORD dwUsage)
    : m_pCopy(new BYTE[nSize]), m_nSize(nSize),
      m_glUsage((dwUsage & D3DUSAGE_DYNAMIC) != 0 ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW), m_nStoreSize(nSize)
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
    DefineCopyUpTo(nOffset + nSize);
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
    *ppData = m_pCopy.get() + nOffset;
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
    Upload();
    m_nDirtyBegin = m_nDirtyEnd = 0;
    m_bDiscard = false;
    return S_OK;
}

void D3D9BufferStorage::DefineCopyUpTo(UINT nEnd)
{
    if (nEnd <= m_nDefinedEnd)
    {
        return;
    }
    std::memset(m_pCopy.get() + m_nDefinedEnd, 0, nEnd - m_nDefinedEnd);
    m_nDefinedEnd = nEnd;
}

void D3D9BufferStorage::Upload()
{
    glBindBuffer(GL_COPY_WRITE_BUFFER, m_name);
    if (m_bDiscard)
    {
        // Fresh storage, as large as the locks reached: draws still queued on
        // the old contents keep them, the upload does not wait for them, and
        // the driver neither allocates nor clears the bytes past the records
        // in use. Bytes outside the locked range are undefined after a
        // discard, so only those locked are sent.
        m_nStoreSize = m_nDirtyEnd;
        glBufferData(GL_COPY_WRITE_BUFFER, m_nStoreSize, nullptr, m_glUsage);
    }
    else if (m_nDirtyEnd > m_nStoreSize)
    {
        // A lock past the store a discard left: a larger store, with every
        // byte below the end from the copy, which holds all that was written.
        m_nStoreSize = m_nDirtyEnd;
        glBufferData(GL_COPY_WRITE_BUFFER, m_nStoreSize, m_pCopy.get(), m_glUsage);
        return;
    }
    glBufferSubData(GL_COPY_WRITE_BUFFER, m_nDirtyBegin, m_nDirtyEnd - m_nDirtyBegin, m_pCopy.get() + m_nDirtyBegin);
}
