// 2D and cube textures.
#pragma once

#include "platform/d3d9/d3d9_object.h"
#include "platform/d3d9/d3d9_texture_storage.h"

// A reference-counted 2D texture. When the last reference goes, m_storage is destroyed before the
// base destructor runs, so the OpenGL texture is deleted while the device is still held.
class D3D9Texture final : public D3D9Object<IDirect3DTexture9>
{
public:
    D3D9Texture(D3D9Device* pDevice, UINT nWidth, UINT nHeight, UINT nLevels, DWORD dwUsage, D3DFORMAT format,
                const D3D9TextureFormat& glFormat, D3DPOOL pool);

    DWORD GetLevelCount() override { return m_storage.LevelCount(); }
    // D3D9StorageOf chooses its cast by this value, so it must stay different from the cube
    // texture's.
    D3DRESOURCETYPE GetType() override { return D3DRTYPE_TEXTURE; }
    HRESULT GetLevelDesc(UINT nLevel, D3DSURFACE_DESC* pDesc) override;
    HRESULT LockRect(UINT nLevel, D3DLOCKED_RECT* pLockedRect, const RECT* pRect, DWORD dwFlags) override;
    HRESULT UnlockRect(UINT nLevel) override;

    // The reference points into this object and is valid only as long as the texture is.
    const D3D9TextureStorage& Storage() const { return m_storage; }

private:
    D3D9TextureStorage m_storage;
};

// A cube texture, with the same lifetime rules as D3D9Texture. One edge length serves as width and
// height of all six faces.
class D3D9CubeTexture final : public D3D9Object<IDirect3DCubeTexture9>
{
public:
    D3D9CubeTexture(D3D9Device* pDevice, UINT nEdgeLength, UINT nLevels, DWORD dwUsage, D3DFORMAT format,
                    const D3D9TextureFormat& glFormat, D3DPOOL pool);

    DWORD GetLevelCount() override { return m_storage.LevelCount(); }
    D3DRESOURCETYPE GetType() override { return D3DRTYPE_CUBETEXTURE; }
    HRESULT GetLevelDesc(UINT nLevel, D3DSURFACE_DESC* pDesc) override;
    // Each face and level is locked on its own, so several may be locked at once.
    HRESULT LockRect(D3DCUBEMAP_FACES face, UINT nLevel, D3DLOCKED_RECT* pLockedRect, const RECT* pRect,
                     DWORD dwFlags) override;
    HRESULT UnlockRect(D3DCUBEMAP_FACES face, UINT nLevel) override;

    const D3D9TextureStorage& Storage() const { return m_storage; }

private:
    D3D9TextureStorage m_storage;
};

// The OpenGL storage behind any texture the device made.
const D3D9TextureStorage& D3D9StorageOf(IDirect3DBaseTexture9* pTexture);
