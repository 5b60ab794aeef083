#include "platform/d3dx9/dds_decompress.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using Texel = std::array<uint8_t, 4>;  // R, G, B, A

std::array<Texel, 16> Decode(DdsFormat format, const std::vector<uint8_t>& block)
{
    uint8_t rgba[64];
    DecodeDxtBlock(format, block.data(), rgba);
    std::array<Texel, 16> texels;
    for (int i = 0; i < 16; ++i)
        texels[i] = {rgba[4 * i], rgba[4 * i + 1], rgba[4 * i + 2], rgba[4 * i + 3]};
    return texels;
}

// The colour half of a block: end points, then indices for texels 0 to 15 (two
// bits each, texel 0 lowest).
std::vector<uint8_t> ColorBlock(uint16_t color0, uint16_t color1, const std::array<uint8_t, 16>& indices)
{
    uint32_t bits = 0;
    for (int i = 0; i < 16; ++i)
        bits |= uint32_t(indices[i]) << (2 * i);
    return {uint8_t(color0), uint8_t(color0 >> 8), uint8_t(color1),     uint8_t(color1 >> 8),
            uint8_t(bits),   uint8_t(bits >> 8),   uint8_t(bits >> 16), uint8_t(bits >> 24)};
}

constexpr uint16_t kRed565 = 0xF800;
constexpr uint16_t kBlue565 = 0x001F;

TEST(DxtDecode, Dxt1FourColorBlockInterpolatesAThirdAndTwoThirds)
{
    // Row 0 uses indices 0..3; row 1 starts with index 3, which shows rows are
    // read top first.
    const auto texels =
        Decode(DdsFormat::DXT1, ColorBlock(kRed565, kBlue565, {0, 1, 2, 3, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}));
    EXPECT_EQ(texels[0], (Texel{255, 0, 0, 255}));
    EXPECT_EQ(texels[1], (Texel{0, 0, 255, 255}));
    EXPECT_EQ(texels[2], (Texel{170, 0, 85, 255}));
    EXPECT_EQ(texels[3], (Texel{85, 0, 170, 255}));
    EXPECT_EQ(texels[4], (Texel{85, 0, 170, 255}));
    EXPECT_EQ(texels[15], (Texel{0, 0, 255, 255}));
}

TEST(DxtDecode, Dxt1ThreeColorBlockHasTransparentBlack)
{
    // color0 <= color1 selects the three-colour mode.
    const auto texels = Decode(DdsFormat::DXT1, ColorBlock(kBlue565, kRed565, {0, 1, 2, 3}));
    EXPECT_EQ(texels[0], (Texel{0, 0, 255, 255}));
    EXPECT_EQ(texels[1], (Texel{255, 0, 0, 255}));
    EXPECT_EQ(texels[2], (Texel{127, 0, 127, 255}));
    EXPECT_EQ(texels[3], (Texel{0, 0, 0, 0}));
}

TEST(DxtDecode, ChannelsExpandFrom565ToFullScale)
{
    const auto texels = Decode(DdsFormat::DXT1, ColorBlock(0xFFFF, 0x0000, {0, 1}));
    EXPECT_EQ(texels[0], (Texel{255, 255, 255, 255}));
    EXPECT_EQ(texels[1], (Texel{0, 0, 0, 255}));
    // Green 0b100000 of 6 bits: 0b10000010.
    const auto green = Decode(DdsFormat::DXT1, ColorBlock(0x0400, 0x0000, {0}));
    EXPECT_EQ(green[0], (Texel{0, 130, 0, 255}));
}

TEST(DxtDecode, Dxt3TakesExplicitAlphaAndAlwaysFourColors)
{
    std::vector<uint8_t> block = {0xF0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x8F};
    // color0 <= color1 would select three colours in DXT1; here index 3 is an opaque colour.
    const std::vector<uint8_t> color = ColorBlock(kBlue565, kRed565, {3, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3});
    block.insert(block.end(), color.begin(), color.end());
    const auto texels = Decode(DdsFormat::DXT3, block);
    EXPECT_EQ(texels[0], (Texel{170, 0, 85, 0}));
    EXPECT_EQ(texels[1], (Texel{170, 0, 85, 255}));
    EXPECT_EQ(texels[14][3], 255);
    EXPECT_EQ(texels[15], (Texel{170, 0, 85, 136}));
}

// A DXT5 alpha half: end points, then 3-bit indices for texels 0 to 15.
std::vector<uint8_t> AlphaBlock(uint8_t alpha0, uint8_t alpha1, const std::array<uint8_t, 16>& indices)
{
    uint64_t bits = 0;
    for (int i = 0; i < 16; ++i)
        bits |= uint64_t(indices[i]) << (3 * i);
    std::vector<uint8_t> block = {alpha0, alpha1};
    for (int i = 0; i < 6; ++i)
        block.push_back(uint8_t(bits >> (8 * i)));
    return block;
}

TEST(DxtDecode, Dxt5InterpolatesAlphaInBothModes)
{
    const struct
    {
        uint8_t alpha0, alpha1;
        std::array<uint8_t, 8> expected;  // alpha for indices 0 to 7
    } cases[] = {
        // Eight-alpha mode: sevenths between the end points.
        {255, 0, {255, 0, 218, 182, 145, 109, 72, 36}},
        // Six-alpha mode: fifths, then 0 and 255.
        {0, 255, {0, 255, 51, 102, 153, 204, 0, 255}},
    };
    for (const auto& c : cases)
    {
        std::vector<uint8_t> block = AlphaBlock(c.alpha0, c.alpha1, {0, 1, 2, 3, 4, 5, 6, 7, 7, 6, 5, 4, 3, 2, 1, 0});
        const std::vector<uint8_t> color = ColorBlock(0xFFFF, 0xFFFF, {});
        block.insert(block.end(), color.begin(), color.end());
        const auto texels = Decode(DdsFormat::DXT5, block);
        for (int i = 0; i < 8; ++i)
        {
            EXPECT_EQ(texels[i][3], c.expected[i]) << "index " << i;
            EXPECT_EQ(texels[15 - i][3], c.expected[i]) << "index " << i;
            EXPECT_EQ(texels[i][0], 255);
        }
    }
}

// The level decoded into memory of its own, rows `nPitch` bytes apart.
std::vector<uint8_t> DecodeLevel(const DdsLevel& level, size_t nPitch)
{
    std::vector<uint8_t> texels(nPitch * level.height, 0xEE);
    DecompressLevelToA8R8G8B8(DdsFormat::DXT1, level, {texels.data(), nPitch});
    return texels;
}

TEST(DxtDecode, LevelsSpanBlocksAndCropSmallLevels)
{
    // 8 x 4: a red block, then a blue one.
    DdsLevel level{8, 4, ColorBlock(kRed565, 0, {})};
    const std::vector<uint8_t> blue = ColorBlock(kBlue565, 0, {});
    level.bytes.insert(level.bytes.end(), blue.begin(), blue.end());
    const std::vector<uint8_t> texels = DecodeLevel(level, 8 * 4);
    // Bytes B, G, R, A.
    EXPECT_EQ(texels[(3 * 8 + 3) * 4 + 2], 255);  // bottom right of the red block
    EXPECT_EQ(texels[(3 * 8 + 4) * 4 + 0], 255);  // bottom left of the blue block
    EXPECT_EQ(texels[(3 * 8 + 4) * 4 + 2], 0);

    // A 2 x 1 level keeps the top-left texels of its only block.
    const DdsLevel small{2, 1, ColorBlock(kRed565, kBlue565, {1, 0, 0, 0, 1, 1, 1, 1})};
    EXPECT_EQ(DecodeLevel(small, 2 * 4), (std::vector<uint8_t>{255, 0, 0, 255, 0, 0, 255, 255}));
}

TEST(DxtDecode, LevelsDecodeToA8R8G8B8RowsAtTheTargetsPitch)
{
    // 4 x 4, one red block: every texel is blue, green, red, alpha = 0, 0, 255, 255, and
    // the bytes between one row's end and the next row's start are left alone.
    const DdsLevel level{4, 4, ColorBlock(kRed565, 0, {})};
    const std::vector<uint8_t> texels = DecodeLevel(level, 4 * 4 + 3);
    for (size_t row = 0; row < 4; ++row)
    {
        SCOPED_TRACE(row);
        const auto start = texels.begin() + row * (4 * 4 + 3);
        for (size_t x = 0; x < 4; ++x)
            EXPECT_EQ(std::vector<uint8_t>(start + 4 * x, start + 4 * x + 4), (std::vector<uint8_t>{0, 0, 255, 255}));
        EXPECT_EQ(std::vector<uint8_t>(start + 16, start + 19), std::vector<uint8_t>(3, 0xEE));
    }
}

}  // namespace
