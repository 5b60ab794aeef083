// The images of a 2D or cube texture: one OpenGL texture holding every face and
// mip level. OpenGL's copy is the only one kept: LockRect hands out a level in
// main memory, read back from OpenGL, and UnlockRect uploads it and frees it,
// so that a texture costs main memory for its locked levels only. A dynamic
// texture (D3DUSAGE_DYNAMIC), written again every frame, keeps each level's
// memory from one lock to the next, so that a frame allocates nothing.
#pragma once

#include "platform/d3d9/d3d9_texture_format.h"

#include <vector>

class D3D9TextureStorage
{
public:
    // nFaces is 1 for GL_TEXTURE_2D and 6 for GL_TEXTURE_CUBE_MAP; nLevels > 0.
    D3D9TextureStorage(GLenum target, UINT nFaces, UINT nWidth, UINT nHeight, UINT nLevels, D3DFORMAT format,
                       const D3D9TextureFormat& glFormat, DWORD dwUsage, D3DPOOL pool);
    ~D3D9TextureStorage();
    D3D9TextureStorage(const D3D9TextureStorage&) = delete;
    D3D9TextureStorage& operator=(const D3D9TextureStorage&) = delete;

    // pOwner names the texture in error messages.
    HRESULT GetLevelDesc(const char* pOwner, UINT nLevel, D3DSURFACE_DESC* pDesc) const;
    // D3DLOCK_DISCARD in dwFlags skips the read-back: the caller writes the
    // whole level.
    HRESULT LockRect(const char* pOwner, UINT nFace, UINT nLevel, D3DLOCKED_RECT* pLockedRect, const RECT* pRect,
                     DWORD dwFlags);
    HRESULT UnlockRect(const char* pOwner, UINT nFace, UINT nLevel);

    UINT LevelCount() const { return m_nLevels; }
    GLuint Name() const { return m_name; }
    GLenum Target() const { return m_target; }

private:
    struct Image
    {
        std::vector<BYTE> bytes;  // empty unless locked
        bool bLocked = false;
    };

    HRESULT CheckImage(const char* pOwner, UINT nFace, UINT nLevel) const;
    Image& ImageAt(UINT nFace, UINT nLevel) { return m_images[nFace * m_nLevels + nLevel]; }
    GLenum ImageTarget(UINT nFace) const;
    size_t LevelBytes(UINT nLevel) const;
    void ReadBack(UINT nFace, UINT nLevel, BYTE* pBytes) const;
    void Upload(UINT nFace, UINT nLevel, bool bAllocate, const BYTE* pBytes) const;

    GLenum m_target;
    UINT m_nFaces;
    UINT m_nWidth;
    UINT m_nHeight;
    UINT m_nLevels;
    D3DFORMAT m_format;
    D3D9TextureFormat m_glFormat;
    DWORD m_dwUsage;
    D3DPOOL m_pool;
    GLuint m_name = 0;
    std::vector<Image> m_images;
};
