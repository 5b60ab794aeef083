/*
 * Owns one OpenGL texture and offers its levels for locking. The constructor allocates each face
 * and level, so later uploads only replace contents. LockRect fills a main-memory buffer for one
 * image and hands out a pointer to it, and UnlockRect sends that buffer back to OpenGL. The
 * per-image bLocked flag makes the two calls alternate. These functions bind the texture on
 * whichever unit is active and leave it bound, so a binding made earlier on that unit does not
 * survive them.
 */
#include "platform/d3d9/d3d9_texture_storage.h"

#include "platform/d3d9/d3d9_log.h"

D3D9TextureStorage::D3D9TextureStorage(GLenum target, UINT nFaces, UINT nWidth, UINT nHeight, UINT nLevels,
                                       D3DFORMAT format, const D3D9TextureFormat& glFormat, DWORD dwUsage, D3DPOOL pool)
    : m_target(target), m_nFaces(nFaces), m_nWidth(nWidth), m_nHeight(nHeight), m_nLevels(nLevels), m_format(format),
      m_glFormat(glFormat), m_dwUsage(dwUsage), m_pool(pool), m_images(nFaces * nLevels)
{
    glGenTextures(1, &m_name);
    glBindTexture(m_target, m_name);
    glTexParameteri(m_target, GL_TEXTURE_BASE_LEVEL, 0);
    // OpenGL's default maximum level is far higher than most chains reach. Without this limit, a
    // chain that stops before 1 x 1 would be incomplete and could not be sampled with mipmaps.
    glTexParameteri(m_target, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(m_nLevels - 1));
    // A single level gets a filter without mipmaps.
    glTexParameteri(m_target, GL_TEXTURE_MIN_FILTER, m_nLevels > 1 ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(m_target, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Cube lookups clamp so that filtering does not wrap to the opposite edge of a face; 2D
    // textures tile.
    const GLint wrap = m_target == GL_TEXTURE_CUBE_MAP ? GL_CLAMP_TO_EDGE : GL_REPEAT;
    glTexParameteri(m_target, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(m_target, GL_TEXTURE_WRAP_T, wrap);
    // The swizzle belongs to the texture object, so shaders sample A8 or L8 like any other format.
    glTexParameteriv(m_target, GL_TEXTURE_SWIZZLE_RGBA, m_glFormat.swizzle);
    // Every image starts black and transparent, uploaded from one level's worth
    // of zeros: level 0 is the largest.
    const std::vector<BYTE> zeros(LevelBytes(0), 0);
    for (UINT nFace = 0; nFace < m_nFaces; ++nFace)
    {
        for (UINT nLevel = 0; nLevel < m_nLevels; ++nLevel)
        {
            // Passing true defines the image's size and format. UnlockRect passes false and relies
            // on this having happened.
            Upload(nFace, nLevel, true, zeros.data());
        }
    }
}

D3D9TextureStorage::~D3D9TextureStorage()
{
    glDeleteTextures(1, &m_name);
}

HRESULT D3D9TextureStorage::CheckImage(const char* pOwner, UINT nFace, UINT nLevel) const
{
    // Both numbers are unsigned, so a negative value converted by a caller becomes very large and
    // is refused too.
    if (nFace >= m_nFaces || nLevel >= m_nLevels)
    {
        return D3D9Fail(D3DERR_INVALIDCALL, pOwner, "face %u level %u does not exist (%u faces, %u levels)", nFace,
                        nLevel, m_nFaces, m_nLevels);
    }
    return S_OK;
}

HRESULT D3D9TextureStorage::GetLevelDesc(const char* pOwner, UINT nLevel, D3DSURFACE_DESC* pDesc) const
{
    // Faces share one size, so checking face 0 is enough for the level.
    const HRESULT hr = CheckImage(pOwner, 0, nLevel);
    if (FAILED(hr))
    {
        return hr;
    }
    if (pDesc == nullptr)
    {
        return D3D9Fail(D3DERR_INVALIDCALL, pOwner, "GetLevelDesc without an out pointer");
    }
    *pDesc = {m_format,
              D3DRTYPE_SURFACE,
              m_dwUsage,
              m_pool,
              D3DMULTISAMPLE_NONE,
              0,
              D3D9LevelExtent(m_nWidth, nLevel),
              D3D9LevelExtent(m_nHeight, nLevel)};
    return S_OK;
}

HRESULT D3D9TextureStorage::LockRect(const char* pOwner, UINT nFace, UINT nLevel, D3DLOCKED_RECT* pLockedRect,
                                     const RECT* pRect, DWORD dwFlags)
{
    const HRESULT hr = CheckImage(pOwner, nFace, nLevel);
    if (FAILED(hr))
    {
        return hr;
    }
    // The arguments are checked before the image is touched, so a refused lock changes nothing.
    if (pLockedRect == nullptr || pRect != nullptr)
    {
        return D3D9Fail(D3DERR_INVALIDCALL, pOwner, "LockRect needs an out pointer and locks whole levels only");
    }
    // Images are stored face by face: with 4 levels, face 2 level 1 is entry 2 * 4 + 1 = 9.
    Image& image = ImageAt(nFace, nLevel);
    if (image.bLocked)
    {
        return D3D9Fail(D3DERR_INVALIDCALL, pOwner, "face %u level %u is locked already", nFace, nLevel);
    }
    image.bLocked = true;
    // A fresh buffer is filled with zeros. One kept by a dynamic texture already has this size and
    // still holds what was last written, which a discarding lock then hands out.
    image.bytes.resize(LevelBytes(nLevel));
    if ((dwFlags & D3DLOCK_DISCARD) == 0)
    {
        ReadBack(nFace, nLevel, image.bytes.data());
    }
    // For a 64-pixel-wide A8R8G8B8 texture, level 2 is 16 pixels wide and its pitch is 64 bytes.
    pLockedRect->Pitch = static_cast<INT>(D3D9LevelPitch(m_glFormat, D3D9LevelExtent(m_nWidth, nLevel)));
    // The pointer is valid until UnlockRect. A second lock is refused meanwhile, so the buffer
    // cannot be resized under the caller.
    pLockedRect->pBits = image.bytes.data();
    return S_OK;
}

HRESULT D3D9TextureStorage::UnlockRect(const char* pOwner, UINT nFace, UINT nLevel)
{
    const HRESULT hr = CheckImage(pOwner, nFace, nLevel);
    if (FAILED(hr))
    {
        return hr;
    }
    Image& image = ImageAt(nFace, nLevel);
    if (!image.bLocked)
    {
        return D3D9Fail(D3DERR_INVALIDCALL, pOwner, "face %u level %u is not locked", nFace, nLevel);
    }
    image.bLocked = false;
    // Upload does not bind the texture itself, so without this line it would write to whatever
    // texture is bound.
    glBindTexture(m_target, m_name);
    Upload(nFace, nLevel, false, image.bytes.data());
    // A dynamic texture is written again every frame: its level stays in
    // memory for the next lock rather than being allocated anew each time.
    if ((m_dwUsage & D3DUSAGE_DYNAMIC) == 0)
        std::vector<BYTE>().swap(image.bytes);
    return S_OK;
}

GLenum D3D9TextureStorage::ImageTarget(UINT nFace) const
{
    // OpenGL's six face targets are consecutive numbers: face 3 gives
    // GL_TEXTURE_CUBE_MAP_NEGATIVE_Y.
    return m_target == GL_TEXTURE_CUBE_MAP ? GL_TEXTURE_CUBE_MAP_POSITIVE_X + nFace : m_target;
}

size_t D3D9TextureStorage::LevelBytes(UINT nLevel) const
{
    // Widening to size_t before multiplying keeps the product from wrapping at 32 bits on 64-bit
    // builds. A 64 x 64 DXT5 level has a pitch of 256 bytes and 16 block rows, or 4096 bytes.
    return size_t(D3D9LevelPitch(m_glFormat, D3D9LevelExtent(m_nWidth, nLevel))) *
           D3D9LevelRows(m_glFormat, D3D9LevelExtent(m_nHeight, nLevel));
}

void D3D9TextureStorage::ReadBack(UINT nFace, UINT nLevel, BYTE* pBytes) const
{
    // The caller's buffer must hold LevelBytes(nLevel) bytes, because OpenGL is given no size to
    // check against.
    glBindTexture(m_target, m_name);
    if (m_glFormat.bCompressed)
    {
        glGetCompressedTexImage(ImageTarget(nFace), static_cast<GLint>(nLevel), pBytes);
    }
    else
    {
        glGetTexImage(ImageTarget(nFace), static_cast<GLint>(nLevel), m_glFormat.format, m_glFormat.type, pBytes);
    }
}

// Rows go up as stored: row 0, the top of the image, lands at t = 0, which is
// where Direct3D's v = 0 samples. Cube faces follow OpenGL's face order, which
// is Direct3D's.
void D3D9TextureStorage::Upload(UINT nFace, UINT nLevel, bool bAllocate, const BYTE* pBytes) const
{
    const GLenum imageTarget = ImageTarget(nFace);
    const GLsizei nWidth = static_cast<GLsizei>(D3D9LevelExtent(m_nWidth, nLevel));
    const GLsizei nHeight = static_cast<GLsizei>(D3D9LevelExtent(m_nHeight, nLevel));
    const GLint level = static_cast<GLint>(nLevel);
    const GLsizei nBytes = static_cast<GLsizei>(LevelBytes(nLevel));
    // Two choices give four calls: compressed data needs its byte count and no pixel layout, and
    // allocation differs from replacement.
    if (m_glFormat.bCompressed && bAllocate)
    {
        glCompressedTexImage2D(imageTarget, level, m_glFormat.internalFormat, nWidth, nHeight, 0, nBytes, pBytes);
    }
    else if (m_glFormat.bCompressed)
    {
        // Replacing the whole level from offset 0 meets the block alignment that compressed
        // updates require, even for levels smaller than 4 x 4.
        glCompressedTexSubImage2D(imageTarget, level, 0, 0, nWidth, nHeight, m_glFormat.internalFormat, nBytes, pBytes);
    }
    else if (bAllocate)
    {
        glTexImage2D(imageTarget, level, static_cast<GLint>(m_glFormat.internalFormat), nWidth, nHeight, 0,
                     m_glFormat.format, m_glFormat.type, pBytes);
    }
    else
    {
        glTexSubImage2D(imageTarget, level, 0, 0, nWidth, nHeight, m_glFormat.format, m_glFormat.type, pBytes);
    }
}
