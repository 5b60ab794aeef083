// How each texture format is stored in OpenGL and laid out in a locked level.
#pragma once

#include "platform/d3d9/d3d9_types.h"

#include <epoxy/gl.h>

struct D3D9TextureFormat
{
    GLenum internalFormat;
    GLenum format;     // unused for compressed formats
    GLenum type;       // unused for compressed formats
    UINT nBlockBytes;  // bytes of one pixel, or of one 4 x 4 block when compressed
    bool bCompressed;
    GLint swizzle[4];  // where red, green, blue and alpha are read from
};

// False for a format the device has no texture for.
bool D3D9TextureFormatOf(D3DFORMAT format, D3D9TextureFormat* pFormat);

// Bytes from one row (of pixels, or of blocks) of a level to the next.
UINT D3D9LevelPitch(const D3D9TextureFormat& format, UINT nWidth);
// Rows of a level: its height, or its height in blocks.
UINT D3D9LevelRows(const D3D9TextureFormat& format, UINT nHeight);
// The size of mip level nLevel of an extent, never below 1.
UINT D3D9LevelExtent(UINT nExtent, UINT nLevel);
// The levels of a full mip chain down to 1 x 1.
UINT D3D9FullMipCount(UINT nWidth, UINT nHeight);
