/*
 * Describes how Direct3D texture formats map to OpenGL and computes the sizes of mip levels.
 * D3D9TextureFormatOf fills a description, from which the pitch and row functions work out a
 * level's memory layout. Callers first reduce the extent with D3D9LevelExtent and then pass the
 * result to those functions.
 */
#include "platform/d3d9/d3d9_texture_format.h"

#include <algorithm>

bool D3D9TextureFormatOf(D3DFORMAT format, D3D9TextureFormat* pFormat)
{
    // 32-bit formats named A8R8G8B8 are stored as one little-endian word, so
    // their bytes in memory are B, G, R, A: OpenGL's GL_BGRA order.
    constexpr GLint kRGBA[4] = {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA};
    switch (format)
    {
    case D3DFMT_A8R8G8B8:
        *pFormat = {GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE, 4, false, {kRGBA[0], kRGBA[1], kRGBA[2], kRGBA[3]}};
        return true;
    // The fourth byte carries no alpha, so the swizzle reads alpha as one whatever the byte holds.
    case D3DFMT_X8R8G8B8:
        *pFormat = {GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE, 4, false, {GL_RED, GL_GREEN, GL_BLUE, GL_ONE}};
        return true;
    case D3DFMT_A8B8G8R8:
        *pFormat = {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, 4, false, {kRGBA[0], kRGBA[1], kRGBA[2], kRGBA[3]}};
        return true;
    case D3DFMT_X8B8G8R8:
        *pFormat = {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, 4, false, {GL_RED, GL_GREEN, GL_BLUE, GL_ONE}};
        return true;
    case D3DFMT_A16B16G16R16:
        // Four little-endian 16-bit words, red in the lowest: OpenGL's RGBA order.
        *pFormat = {GL_RGBA16, GL_RGBA, GL_UNSIGNED_SHORT, 8, false, {kRGBA[0], kRGBA[1], kRGBA[2], kRGBA[3]}};
        return true;
    case D3DFMT_R5G6B5:
        *pFormat = {GL_RGB8, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, 2, false, {GL_RED, GL_GREEN, GL_BLUE, GL_ONE}};
        return true;
    // The single byte is stored in OpenGL's red channel and read back as alpha: 255 samples as (0,
    // 0, 0, 1).
    case D3DFMT_A8:
        *pFormat = {GL_R8, GL_RED, GL_UNSIGNED_BYTE, 1, false, {GL_ZERO, GL_ZERO, GL_ZERO, GL_RED}};
        return true;
    // The one stored channel is repeated in red, green and blue, which gives an opaque grey.
    case D3DFMT_L8:
        *pFormat = {GL_R8, GL_RED, GL_UNSIGNED_BYTE, 1, false, {GL_RED, GL_RED, GL_RED, GL_ONE}};
        return true;
    // A block of 16 pixels takes 8 bytes here and 16 in DXT3 and DXT5. The zeros are the unused
    // format and type.
    case D3DFMT_DXT1:
        *pFormat = {GL_COMPRESSED_RGBA_S3TC_DXT1_EXT, 0, 0, 8, true, {kRGBA[0], kRGBA[1], kRGBA[2], kRGBA[3]}};
        return true;
    case D3DFMT_DXT3:
        *pFormat = {GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, 0, 0, 16, true, {kRGBA[0], kRGBA[1], kRGBA[2], kRGBA[3]}};
        return true;
    case D3DFMT_DXT5:
        *pFormat = {GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, 0, 0, 16, true, {kRGBA[0], kRGBA[1], kRGBA[2], kRGBA[3]}};
        return true;
    // *pFormat is left unwritten, so the caller must test the result before using it.
    default: return false;
    }
}

UINT D3D9LevelPitch(const D3D9TextureFormat& format, UINT nWidth)
{
    // Partial blocks count as whole ones: a DXT1 row 10 pixels wide has (10 + 3) / 4 = 3 blocks,
    // or 24 bytes. In a 4-byte format the same row takes 40.
    const UINT nUnits = format.bCompressed ? std::max(1u, (nWidth + 3) / 4) : nWidth;
    return nUnits * format.nBlockBytes;
}

UINT D3D9LevelRows(const D3D9TextureFormat& format, UINT nHeight)
{
    return format.bCompressed ? std::max(1u, (nHeight + 3) / 4) : nHeight;
}

UINT D3D9LevelExtent(UINT nExtent, UINT nLevel)
{
    // A 256 x 64 texture at level 7 is 2 x 1, since 64 >> 7 is 0 and is raised to 1. The level
    // must be below 32, the width of the shifted type.
    return std::max(1u, nExtent >> nLevel);
}

UINT D3D9FullMipCount(UINT nWidth, UINT nHeight)
{
    UINT nLevels = 1;
    // The longer side decides: 256 x 64 is halved 8 times, which gives 9 levels. An extent of 0 or
    // 1 gives one level.
    for (UINT nExtent = std::max(nWidth, nHeight); nExtent > 1; nExtent /= 2)
    {
        ++nLevels;
    }
    return nLevels;
}
