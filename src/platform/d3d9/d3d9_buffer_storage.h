// The memory behind a vertex or index buffer: an OpenGL buffer object and a
// copy in main memory. Locks hand out the copy, so locks may nest and read-only
// locks read what was written; the last Unlock uploads the bytes written.
#pragma once

#include "platform/win32/win32_types.h"

#include <epoxy/gl.h>

#include <memory>

class D3D9BufferStorage
{
public:
    D3D9BufferStorage(UINT nSize, DWORD dwUsage);
    ~D3D9BufferStorage();
    D3D9BufferStorage(const D3D9BufferStorage&) = delete;
    D3D9BufferStorage& operator=(const D3D9BufferStorage&) = delete;

    // pOwner names the buffer in error messages.
    HRESULT Lock(const char* pOwner, UINT nOffset, UINT nSize, void** ppData, DWORD dwFlags);
    HRESULT Unlock(const char* pOwner);

    GLuint Name() const { return m_name; }
    UINT Size() const { return m_nSize; }

private:
    // Zeroes the bytes of the copy up to nEnd that no lock has handed out yet.
    void DefineCopyUpTo(UINT nEnd);
    // Sends the bytes written under the locks just ended to the OpenGL store.
    void Upload();

    // Left uninitialised when made: a buffer of millions of records filled in
    // part every frame never touches the pages of the part it does not use.
    std::unique_ptr<BYTE[]> m_pCopy;
    UINT m_nSize;
    // Bytes [0, m_nDefinedEnd) of the copy hold what locks wrote, or zeros
    // where a lock handed them out unwritten; the rest were never handed out,
    // so they are never read or uploaded.
    UINT m_nDefinedEnd = 0;
    GLuint m_name = 0;
    GLenum m_glUsage;
    // The bytes of the OpenGL store: the whole buffer at first, then as many as
    // the last discarding lock reached, grown again when a later lock reaches past it.
    UINT m_nStoreSize;
    UINT m_nLocks = 0;
    // The bytes written under the current locks, and whether one of them discarded.
    UINT m_nDirtyBegin = 0;
    UINT m_nDirtyEnd = 0;
    bool m_bDiscard = false;
};
