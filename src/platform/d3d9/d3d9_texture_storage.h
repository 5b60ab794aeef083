// The images of a 2D or cube texture: one OpenGL texture holding every face and
// mip level, and a copy of each image in main memory that LockRect hands out and
// UnlockRect uploads.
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
    HRESULT LockRect(const char* pOwner, UINT nFace, UINT nLevel, D3DLOCKED_RECT* pLockedRect, const RECT* pRect);
    HRESULT UnlockRect(const char* pOwner, UINT nFace, UINT nLevel);

    UINT LevelCount() const { return m_nLevels; }
    GLuint Name() const { return m_name; }
    GLenum Target() const { return m_target; }

private:
    struct Image
    {
        std::vector<BYTE> bytes;
        bool bLocked = false;
    };

    HRESULT CheckImage(const char* pOwner, UINT nFace, UINT nLevel) const;
    Image& ImageAt(UINT nFace, UINT nLevel) { return m_images[nFace * m_nLevels + nLevel]; }
    void Upload(UINT nFace, UINT nLevel, bool bAllocate);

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
