/*
 * Connects the 2D and cube texture interfaces to D3D9TextureStorage, which does the actual work. A
 * 2D texture is a storage with one face and a cube texture one with six square faces; the methods
 * add the face and a name for error messages, then forward. D3D9StorageOf goes the other way, from
 * a base interface to the storage, for code that binds textures.
 */
#include "platform/d3d9/d3d9_texture.h"

// The base class is told whether the texture is in the default pool, which the device counts
// separately.
D3D9Texture::D3D9Texture(D3D9Device* pDevice, UINT nWidth, UINT nHeight, UINT nLevels, DWORD dwUsage, D3DFORMAT format,
                         const D3D9TextureFormat& glFormat, D3DPOOL pool)
    : D3D9Object(pDevice, pool == D3DPOOL_DEFAULT),
      m_storage(GL_TEXTURE_2D, 1, nWidth, nHeight, nLevels, format, glFormat, dwUsage, pool)
{
}

HRESULT D3D9Texture::GetLevelDesc(UINT nLevel, D3DSURFACE_DESC* pDesc)
{
    return m_storage.GetLevelDesc("texture", nLevel, pDesc);
}

HRESULT D3D9Texture::LockRect(UINT nLevel, D3DLOCKED_RECT* pLockedRect, const RECT* pRect, DWORD dwFlags)
{
    // The face is fixed at 0, the only one a 2D texture has.
    return m_storage.LockRect("texture", 0, nLevel, pLockedRect, pRect, dwFlags);
}

HRESULT D3D9Texture::UnlockRect(UINT nLevel)
{
    return m_storage.UnlockRect("texture", 0, nLevel);
}

D3D9CubeTexture::D3D9CubeTexture(D3D9Device* pDevice, UINT nEdgeLength, UINT nLevels, DWORD dwUsage, D3DFORMAT format,
                                 const D3D9TextureFormat& glFormat, D3DPOOL pool)
    : D3D9Object(pDevice, pool == D3DPOOL_DEFAULT),
      m_storage(GL_TEXTURE_CUBE_MAP, 6, nEdgeLength, nEdgeLength, nLevels, format, glFormat, dwUsage, pool)
{
}

HRESULT D3D9CubeTexture::GetLevelDesc(UINT nLevel, D3DSURFACE_DESC* pDesc)
{
    return m_storage.GetLevelDesc("cube texture", nLevel, pDesc);
}

HRESULT D3D9CubeTexture::LockRect(D3DCUBEMAP_FACES face, UINT nLevel, D3DLOCKED_RECT* pLockedRect, const RECT* pRect,
                                  DWORD dwFlags)
{
    return m_storage.LockRect("cube texture", face, nLevel, pLockedRect, pRect, dwFlags);
}

HRESULT D3D9CubeTexture::UnlockRect(D3DCUBEMAP_FACES face, UINT nLevel)
{
    return m_storage.UnlockRect("cube texture", face, nLevel);
}

const D3D9TextureStorage& D3D9StorageOf(IDirect3DBaseTexture9* pTexture)
{
    // The static casts are valid only if GetType reports the real class, and the pointer must not
    // be null.
    if (pTexture->GetType() == D3DRTYPE_CUBETEXTURE)
    {
        return static_cast<D3D9CubeTexture*>(pTexture)->Storage();
    }
    return static_cast<D3D9Texture*>(pTexture)->Storage();
}
