// Mip chains for textures whose file brings fewer levels than the texture is to
// have. The device cannot build levels of a compressed texture, so a compressed
// image that needs new levels is decoded first and comes out as A8R8G8B8.
// The chain is written one level at a time into memory the caller gives (a
// locked texture level), so that no copy of the whole image is ever made.
#pragma once

#include "platform/d3dx9/dds_image.h"

#include <cstdint>

// What the chain of an image is to be.
struct DdsMipChain
{
    DdsFormat format = DdsFormat::A8R8G8B8;  // the image's, or A8R8G8B8 when it is decoded
    uint32_t levelCount = 1;                 // per face
    uint32_t fileLevelCount = 1;             // the first levels, taken from the image; the rest are halved
    bool bDecode = false;
};

// The chain of `levelCount` levels per face, 0 meaning the full chain down to
// 1 x 1 (a count above the full chain is cut to it). Levels the image has are
// kept; missing ones are made by halving the level before.
DdsMipChain PlanMipChain(const DdsImage& image, uint32_t levelCount);

// Writes level `level` of face `face` of the chain into `target`, which holds
// that level in the chain's format. A level the image lacks is halved from
// `previous`: the same face's level before it, written already (and read for
// no other level). Halved texels are the rounded average of the 2 x 2 texels
// they cover, channel by channel; an odd last row or column of the source is
// left out, as the halved size rounds down.
void WriteMipLevel(const DdsImage& image, const DdsMipChain& chain, uint32_t face, uint32_t level,
                   const DdsLevelMemory& previous, const DdsLevelMemory& target);

// The image with the chain's levels, each in memory of its own.
DdsImage WithMipLevels(const DdsImage& image, uint32_t levelCount);
