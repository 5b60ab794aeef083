/*
 * Size arithmetic shared by the DDS code, with no state of its own. Compressed sides are rounded
 * up to whole 4 x 4 blocks in both LevelByteSize and LevelRowCount, so row size times row count
 * equals the level's size.
 */
#include "platform/d3dx9/dds_image.h"

#include <algorithm>

bool IsBlockCompressed(DdsFormat format)
{
    return format == DdsFormat::DXT1 || format == DdsFormat::DXT3 || format == DdsFormat::DXT5;
}

uint32_t BytesPerBlockOrTexel(DdsFormat format)
{
    switch (format)
    {
    case DdsFormat::DXT1: return 8;
    case DdsFormat::DXT3:
    case DdsFormat::DXT5: return 16;
    default: return 4;
    }
}

uint32_t MipDimension(uint32_t size, uint32_t level)
{
    // Shifting a 32-bit value by 32 or more is undefined, so such levels return 1 directly.
    return level >= 32 ? 1u : std::max(1u, size >> level);
}

uint32_t FullChainLevelCount(uint32_t width, uint32_t height)
{
    uint32_t largest = std::max(width, height);
    uint32_t count = 1;
    while (largest > 1)
    {
        largest >>= 1;
        ++count;
    }
    return count;
}

uint64_t LevelByteSize(DdsFormat format, uint32_t width, uint32_t height)
{
    if (IsBlockCompressed(format))
    {
        // A side of 5 texels takes (5 + 3) / 4 = 2 blocks.
        const uint64_t blocksWide = (uint64_t(width) + 3) / 4;
        const uint64_t blocksHigh = (uint64_t(height) + 3) / 4;
        return blocksWide * blocksHigh * BytesPerBlockOrTexel(format);
    }
    return uint64_t(width) * height * BytesPerBlockOrTexel(format);
}

uint32_t LevelRowCount(DdsFormat format, uint32_t height)
{
    return IsBlockCompressed(format) ? (height + 3) / 4 : height;
}
