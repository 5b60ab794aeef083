#include "platform/d3dx9/dds_mip_chain.h"

#include "platform/d3dx9/dds_decompress.h"

#include <algorithm>
#include <cassert>

DdsLevel HalveLevel(const DdsLevel& level)
{
    assert(level.bytes.size() == size_t(level.width) * level.height * 4 && "HalveLevel takes 4-byte texels");
    DdsLevel out;
    out.width = std::max(1u, level.width / 2);
    out.height = std::max(1u, level.height / 2);
    out.bytes.resize(size_t(out.width) * out.height * 4);
    for (uint32_t y = 0; y < out.height; ++y)
    {
        const uint32_t y0 = 2 * y;
        const uint32_t y1 = std::min(y0 + 1, level.height - 1);
        for (uint32_t x = 0; x < out.width; ++x)
        {
            const uint32_t x0 = 2 * x;
            const uint32_t x1 = std::min(x0 + 1, level.width - 1);
            for (uint32_t c = 0; c < 4; ++c)
            {
                auto texel = [&](uint32_t sx, uint32_t sy) {
                    return uint32_t(level.bytes[(size_t(sy) * level.width + sx) * 4 + c]);
                };
                const uint32_t sum = texel(x0, y0) + texel(x1, y0) + texel(x0, y1) + texel(x1, y1);
                out.bytes[(size_t(y) * out.width + x) * 4 + c] = uint8_t((sum + 2) / 4);
            }
        }
    }
    return out;
}

DdsImage WithMipLevels(const DdsImage& image, uint32_t levelCount)
{
    const uint32_t fullChain = FullChainLevelCount(image.width, image.height);
    const uint32_t wanted = levelCount == 0 ? fullChain : std::min(levelCount, fullChain);
    const uint32_t kept = std::min(wanted, image.levelCount);
    const bool needsNewLevels = wanted > image.levelCount;
    const DdsImage source = needsNewLevels && IsBlockCompressed(image.format) ? DecompressToA8R8G8B8(image) : image;

    DdsImage out;
    out.format = source.format;
    out.width = source.width;
    out.height = source.height;
    out.faceCount = source.faceCount;
    out.levelCount = wanted;
    out.levels.reserve(size_t(out.faceCount) * wanted);
    for (uint32_t face = 0; face < source.faceCount; ++face)
    {
        for (uint32_t level = 0; level < kept; ++level)
            out.levels.push_back(source.Level(face, level));
        for (uint32_t level = kept; level < wanted; ++level)
            out.levels.push_back(HalveLevel(out.levels.back()));
    }
    return out;
}
