// The memory behind a vertex or index buffer: an OpenGL buffer object and a
// copy in main memory. Locks hand out the copy, so locks may nest and read-only
// locks read what was written; the last Unlock uploads the bytes written.
#pragma once

#include "platform/win32/win32_types.h"

#include <epoxy/gl.h>

#include <vector>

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
    UINT Size() const { return static_cast<UINT>(m_copy.size()); }

private:
    std::vector<BYTE> m_copy;
    GLuint m_name = 0;
    GLenum m_glUsage;
    UINT m_nLocks = 0;
    // The bytes written under the current locks, and whether one of them discarded.
    UINT m_nDirtyBegin = 0;
    UINT m_nDirtyEnd = 0;
    bool m_bDiscard = false;
};
