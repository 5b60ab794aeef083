// Mip chains for textures whose file brings fewer levels than the texture is to
// have. The device cannot build levels of a compressed texture, so a compressed
// image that needs new levels is decoded first and comes out as A8R8G8B8.
#pragma once

#include "platform/d3dx9/dds_image.h"

#include <cstdint>

// The next smaller level of a level of 4-byte texels: each texel is the rounded
// average of the 2 x 2 texels it covers, channel by channel. An odd last row or
// column of the source is left out, as the halved size rounds down.
DdsLevel HalveLevel(const DdsLevel& level);

// The image with `levelCount` levels per face, 0 meaning the full chain down to
// 1 x 1 (a count above the full chain is cut to it). Levels the file has are
// kept; missing ones are made by halving the smallest level present.
DdsImage WithMipLevels(const DdsImage& image, uint32_t levelCount);
