#pragma once

#include <cstdint>
#include <vector>

#include "Image.h"

namespace media {

enum class DdsFormat
{
    Dxt1,      // 4 bits per texel, opaque
    A8R8G8B8,  // 32 bits per texel, stored B, G, R, A in memory
};

// faces[f][level]: one face for a 2D texture, six for a cube map in the order
// +X, -X, +Y, -Y, +Z, -Z. Every face carries the same complete mip chain.
struct DdsTexture
{
    DdsFormat format = DdsFormat::Dxt1;
    std::vector<std::vector<Image<Rgba8>>> faces;
};

// The whole file: magic, 124-byte header, then each face's levels in order.
std::vector<std::uint8_t> EncodeDds(const DdsTexture& texture);

}  // namespace media
