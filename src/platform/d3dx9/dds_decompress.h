// Decoding of DXT1, DXT3 and DXT5 (BC1 to BC3) blocks to 8-bit texels. Used where
// the device cannot take the compressed data as it is: to build the mip chain of
// a compressed file that brings none.
#pragma once

#include "platform/d3dx9/dds_image.h"

#include <cstdint>

constexpr uint32_t kDxtBlockTexels = 16;

// Decodes one 4 x 4 block into 16 texels of bytes R, G, B, A, row by row with the
// top row first. DXT1 blocks whose first colour is not greater than the second
// use the three-colour mode, whose fourth index is transparent black; DXT3 and
// DXT5 colour blocks always use four colours.
void DecodeDxtBlock(DdsFormat format, const uint8_t* block, uint8_t rgba[kDxtBlockTexels * 4]);

// Decodes a compressed level into `target` as width * height A8R8G8B8 texels
// (bytes B, G, R, A), top row first, straight from its blocks: no copy of the
// whole level is made on the way.
void DecompressLevelToA8R8G8B8(DdsFormat format, const DdsLevel& level, const DdsLevelMemory& target);
