#include "platform/d3dx9/dds_decompress.h"

#include "platform/d3dx9/little_endian.h"

#include <cassert>

namespace {

struct Rgba
{
    uint8_t r, g, b, a;
};

// 5:6:5 to 8 bits per channel, repeating the top bits so that full scale maps to 255.
Rgba ExpandRgb565(uint16_t packed)
{
    const uint32_t r = (packed >> 11) & 0x1F;
    const uint32_t g = (packed >> 5) & 0x3F;
    const uint32_t b = packed & 0x1F;
    return Rgba{uint8_t(r << 3 | r >> 2), uint8_t(g << 2 | g >> 4), uint8_t(b << 3 | b >> 2), 255};
}

uint8_t Mix(uint32_t a, uint32_t weightA, uint32_t b, uint32_t weightB)
{
    return uint8_t((a * weightA + b * weightB) / (weightA + weightB));
}

Rgba MixColors(const Rgba& a, uint32_t weightA, const Rgba& b, uint32_t weightB)
{
    return Rgba{Mix(a.r, weightA, b.r, weightB), Mix(a.g, weightA, b.g, weightB), Mix(a.b, weightA, b.b, weightB), 255};
}

uint16_t ReadU16(const uint8_t* bytes)
{
    return static_cast<uint16_t>(ReadLittleEndian(bytes, 2));
}

// The 8-byte colour half of every DXT block: two 5:6:5 end points and sixteen
// 2-bit indices, the first texel in the lowest bits.
void DecodeColorBlock(const uint8_t* block, bool allowThreeColorMode, Rgba texels[kDxtBlockTexels])
{
    const uint16_t packed0 = ReadU16(block);
    const uint16_t packed1 = ReadU16(block + 2);
    Rgba palette[4];
    palette[0] = ExpandRgb565(packed0);
    palette[1] = ExpandRgb565(packed1);
    if (allowThreeColorMode && packed0 <= packed1)
    {
        palette[2] = MixColors(palette[0], 1, palette[1], 1);
        palette[3] = Rgba{0, 0, 0, 0};
    }
    else
    {
        palette[2] = MixColors(palette[0], 2, palette[1], 1);
        palette[3] = MixColors(palette[0], 1, palette[1], 2);
    }
    const uint32_t indices =
        uint32_t(block[4]) | uint32_t(block[5]) << 8 | uint32_t(block[6]) << 16 | uint32_t(block[7]) << 24;
    for (uint32_t i = 0; i < kDxtBlockTexels; ++i)
        texels[i] = palette[(indices >> (2 * i)) & 0x3];
}

// DXT3: sixteen explicit 4-bit alphas, the first texel in the lowest bits.
void DecodeExplicitAlpha(const uint8_t* block, Rgba texels[kDxtBlockTexels])
{
    for (uint32_t i = 0; i < kDxtBlockTexels; ++i)
    {
        const uint32_t nibble = (block[i / 2] >> (4 * (i % 2))) & 0xF;
        texels[i].a = uint8_t(nibble * 17);
    }
}

// DXT5: two 8-bit end points and sixteen 3-bit indices into eight alphas; when the
// first end point is not greater, six are interpolated and the last two are 0 and 255.
void DecodeInterpolatedAlpha(const uint8_t* block, Rgba texels[kDxtBlockTexels])
{
    const uint32_t alpha0 = block[0];
    const uint32_t alpha1 = block[1];
    uint8_t palette[8] = {uint8_t(alpha0), uint8_t(alpha1)};
    if (alpha0 > alpha1)
    {
        for (uint32_t i = 1; i <= 6; ++i)
            palette[i + 1] = Mix(alpha0, 7 - i, alpha1, i);
    }
    else
    {
        for (uint32_t i = 1; i <= 4; ++i)
            palette[i + 1] = Mix(alpha0, 5 - i, alpha1, i);
        palette[6] = 0;
        palette[7] = 255;
    }
    uint64_t indices = 0;
    for (int i = 0; i < 6; ++i)
        indices |= uint64_t(block[2 + i]) << (8 * i);
    for (uint32_t i = 0; i < kDxtBlockTexels; ++i)
        texels[i].a = palette[(indices >> (3 * i)) & 0x7];
}

}  // namespace

void DecodeDxtBlock(DdsFormat format, const uint8_t* block, uint8_t rgba[kDxtBlockTexels * 4])
{
    assert(IsBlockCompressed(format) && "DecodeDxtBlock takes DXT1, DXT3 or DXT5 blocks only");
    Rgba texels[kDxtBlockTexels];
    if (format == DdsFormat::DXT1)
    {
        DecodeColorBlock(block, true, texels);
    }
    else
    {
        DecodeColorBlock(block + 8, false, texels);
        if (format == DdsFormat::DXT3)
            DecodeExplicitAlpha(block, texels);
        else
            DecodeInterpolatedAlpha(block, texels);
    }
    for (uint32_t i = 0; i < kDxtBlockTexels; ++i)
    {
        rgba[4 * i + 0] = texels[i].r;
        rgba[4 * i + 1] = texels[i].g;
        rgba[4 * i + 2] = texels[i].b;
        rgba[4 * i + 3] = texels[i].a;
    }
}

void DecompressLevelToA8R8G8B8(DdsFormat format, const DdsLevel& level, const DdsLevelMemory& target)
{
    const uint32_t blockBytes = BytesPerBlockOrTexel(format);
    const uint32_t blocksWide = (level.width + 3) / 4;
    const uint32_t blocksHigh = (level.height + 3) / 4;
    assert(level.bytes.size() == size_t(blocksWide) * blocksHigh * blockBytes && "level bytes do not match its size");

    uint8_t block[kDxtBlockTexels * 4];
    for (uint32_t by = 0; by < blocksHigh; ++by)
    {
        for (uint32_t bx = 0; bx < blocksWide; ++bx)
        {
            DecodeDxtBlock(format, &level.bytes[(size_t(by) * blocksWide + bx) * blockBytes], block);
            // Levels smaller than a block use its top-left texels only.
            for (uint32_t y = 0; y < 4 && by * 4 + y < level.height; ++y)
            {
                uint8_t* pRow = target.pBits + size_t(by * 4 + y) * target.nPitch;
                for (uint32_t x = 0; x < 4 && bx * 4 + x < level.width; ++x)
                {
                    const uint8_t* pRgba = &block[(y * 4 + x) * 4];
                    // A8R8G8B8 keeps blue in the first byte of a texel.
                    uint8_t* pTexel = pRow + size_t(bx * 4 + x) * 4;
                    pTexel[0] = pRgba[2];
                    pTexel[1] = pRgba[1];
                    pTexel[2] = pRgba[0];
                    pTexel[3] = pRgba[3];
                }
            }
        }
    }
}
