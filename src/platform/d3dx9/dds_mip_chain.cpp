/*
 * Plans a texture's mip chain and produces its levels one at a time. PlanMipChain settles the
 * level count and output format; WriteMipLevel then copies, decodes or halves by that plan. A
 * halved level reads the one written just before it, so the levels of a face must be written from
 * the largest down, with the previous one still readable. WithMipLevels runs that loop into memory
 * owned by the image it returns.
 */
#include "platform/d3dx9/dds_mip_chain.h"

#include "platform/d3dx9/dds_decompress.h"

#include <algorithm>
#include <cassert>
#include <cstring>

namespace {

// Copies a level the image holds, row by row, into memory of another pitch.
void CopyLevel(DdsFormat format, const DdsLevel& level, const DdsLevelMemory& target)
{
    const size_t nRowBytes = LevelByteSize(format, level.width, 1);
    const uint32_t nRows = LevelRowCount(format, level.height);
    assert(level.bytes.size() == nRowBytes * nRows && "level bytes do not match its size");
    for (uint32_t row = 0; row < nRows; ++row)
        std::memcpy(target.pBits + size_t(row) * target.nPitch, level.bytes.data() + size_t(row) * nRowBytes,
                    nRowBytes);
}

// Halves a level of 4-byte texels, `width` x `height`, into the next level.
void HalveLevel(const DdsLevelMemory& source, uint32_t width, uint32_t height, const DdsLevelMemory& target)
{
    const uint32_t outWidth = std::max(1u, width / 2);
    const uint32_t outHeight = std::max(1u, height / 2);
    for (uint32_t y = 0; y < outHeight; ++y)
    {
        const uint8_t* pRow0 = source.pBits + size_t(2 * y) * source.nPitch;
        // On a side of 1 the second sample would lie outside the source, so it is clamped to the
        // first. An odd side of 5 gives 2 outputs, which read rows 0 to 3 and leave out the last.
        const uint8_t* pRow1 = source.pBits + size_t(std::min(2 * y + 1, height - 1)) * source.nPitch;
        uint8_t* pOut = target.pBits + size_t(y) * target.nPitch;
        for (uint32_t x = 0; x < outWidth; ++x)
        {
            const size_t x0 = size_t(2 * x) * 4;
            const size_t x1 = size_t(std::min(2 * x + 1, width - 1)) * 4;
            for (uint32_t c = 0; c < 4; ++c)
            {
                // Adding 2 before the division rounds to nearest: a sum of 7 gives 2, not 1. The
                // four bytes are treated alike, so channel order does not matter.
                const uint32_t sum = uint32_t(pRow0[x0 + c]) + pRow0[x1 + c] + pRow1[x0 + c] + pRow1[x1 + c];
                pOut[size_t(x) * 4 + c] = uint8_t((sum + 2) / 4);
            }
        }
    }
}

}  // namespace

DdsMipChain PlanMipChain(const DdsImage& image, uint32_t levelCount)
{
    const uint32_t fullChain = FullChainLevelCount(image.width, image.height);
    DdsMipChain chain;
    chain.levelCount = levelCount == 0 ? fullChain : std::min(levelCount, fullChain);
    chain.fileLevelCount = std::min(chain.levelCount, image.levelCount);
    // One missing level is enough to decode the whole chain, since all levels share one format and
    // halving needs plain texels. A 256 x 256 DXT1 file with 1 level, asked for 0, gives 9 levels
    // in A8R8G8B8; asked for 1, it stays DXT1.
    chain.bDecode = chain.levelCount > image.levelCount && IsBlockCompressed(image.format);
    chain.format = chain.bDecode ? DdsFormat::A8R8G8B8 : image.format;
    return chain;
}

void WriteMipLevel(const DdsImage& image, const DdsMipChain& chain, uint32_t face, uint32_t level,
                   const DdsLevelMemory& previous, const DdsLevelMemory& target)
{
    assert(level < chain.levelCount && "the chain has no such level");
    if (level >= chain.fileLevelCount)
    {
        assert(!IsBlockCompressed(chain.format) && "only levels of 4-byte texels are halved");
        HalveLevel(previous, MipDimension(image.width, level - 1), MipDimension(image.height, level - 1), target);
    }
    else if (chain.bDecode)
    {
        DecompressLevelToA8R8G8B8(image.format, image.Level(face, level), target);
    }
    else
    {
        CopyLevel(image.format, image.Level(face, level), target);
    }
}

DdsImage WithMipLevels(const DdsImage& image, uint32_t levelCount)
{
    const DdsMipChain chain = PlanMipChain(image, levelCount);
    DdsImage out;
    out.format = chain.format;
    out.width = image.width;
    out.height = image.height;
    out.faceCount = image.faceCount;
    out.levelCount = chain.levelCount;
    out.levels.resize(size_t(out.faceCount) * out.levelCount);
    for (uint32_t face = 0; face < out.faceCount; ++face)
    {
        // Starts empty for each face: level 0 comes from the image and does not read it.
        DdsLevelMemory previous;
        for (uint32_t level = 0; level < out.levelCount; ++level)
        {
            DdsLevel& made = out.levels[size_t(face) * out.levelCount + level];
            made.width = MipDimension(image.width, level);
            made.height = MipDimension(image.height, level);
            made.bytes.resize(LevelByteSize(out.format, made.width, made.height));
            // Rows are packed without padding here, so the pitch is exactly one row's bytes.
            const DdsLevelMemory target{made.bytes.data(), LevelByteSize(out.format, made.width, 1)};
            WriteMipLevel(image, chain, face, level, previous, target);
            previous = target;
        }
    }
    return out;
}
