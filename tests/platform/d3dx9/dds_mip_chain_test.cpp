/*
 * Checks how WithMipLevels turns an image into one with the requested number of mip levels, where
 * 0 asks for the full chain down to 1 x 1. Small images with known texels go in, and the level
 * counts, sizes and bytes that come out are compared with values worked out by hand. The cases
 * cover averaging and rounding, cutting and extending a chain, cube faces, and DXT1 input.
 */
#include "platform/d3dx9/dds_mip_chain.h"

#include <gtest/gtest.h>

namespace {

// A one-level A8R8G8B8 image whose texel (x, y) has all four bytes `value(x, y)`.
template <typename Value>
DdsImage Uncompressed(uint32_t width, uint32_t height, uint32_t faces, Value value)
{
    DdsImage image;
    image.width = width;
    image.height = height;
    image.faceCount = faces;
    for (uint32_t face = 0; face < faces; ++face)
    {
        DdsLevel level{width, height, {}};
        // Rows run top to bottom without padding. The face number is added to every byte, so a
        // level taken from the wrong face shows.
        for (uint32_t y = 0; y < height; ++y)
            for (uint32_t x = 0; x < width; ++x)
                level.bytes.insert(level.bytes.end(), 4, uint8_t(value(x, y) + face));
        image.levels.push_back(level);
    }
    return image;
}

TEST(MipChain, FullChainHalvesToOneByOneWithAveragedTexels)
{
    // 4 x 2: rows 0, 10, 20, 30 and 40, 50, 60, 70.
    const DdsImage image = Uncompressed(4, 2, 1, [](uint32_t x, uint32_t y) { return 10 * (x + 4 * y); });
    const DdsImage chain = WithMipLevels(image, 0);
    ASSERT_EQ(chain.levelCount, 3u);
    ASSERT_EQ(chain.levels.size(), 3u);
    EXPECT_EQ(chain.levels[0].bytes, image.levels[0].bytes);
    EXPECT_EQ(chain.levels[1].width, 2u);
    EXPECT_EQ(chain.levels[1].height, 1u);
    // (0 + 10 + 40 + 50) / 4 = 25 and (20 + 30 + 60 + 70) / 4 = 45.
    EXPECT_EQ(chain.levels[1].bytes, (std::vector<uint8_t>{25, 25, 25, 25, 45, 45, 45, 45}));
    EXPECT_EQ(chain.levels[2].width, 1u);
    EXPECT_EQ(chain.levels[2].height, 1u);
    // The last step has only two texels to average: (25 + 45) / 2 = 35.
    EXPECT_EQ(chain.levels[2].bytes, (std::vector<uint8_t>{35, 35, 35, 35}));
}

TEST(MipChain, AveragesRoundToNearest)
{
    // 1, 2, 2, 2 averages 1.75: rounds to 2, where truncation would give 1.
    const DdsImage image = Uncompressed(2, 2, 1, [](uint32_t x, uint32_t y) { return x + y == 0 ? 1 : 2; });
    EXPECT_EQ(WithMipLevels(image, 0).levels[1].bytes, (std::vector<uint8_t>{2, 2, 2, 2}));
}

TEST(MipChain, RequestedCountsKeepCutOrExtendTheFileLevels)
{
    const DdsImage base = Uncompressed(8, 8, 1, [](uint32_t x, uint32_t) { return x; });
    // 8, 4, 2, 1: four levels, which is also where a request for 99 stops.
    const DdsImage full = WithMipLevels(base, 0);
    const struct
    {
        uint32_t requested;
        uint32_t expected;
    } cases[] = {{0, 4}, {1, 1}, {2, 2}, {4, 4}, {99, 4}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.requested);
        const DdsImage fromBase = WithMipLevels(base, c.requested);
        // Starting from the full chain, small requests cut levels off; starting from the base, the
        // same requests build them. Both ways must give the same bytes.
        const DdsImage fromFull = WithMipLevels(full, c.requested);
        EXPECT_EQ(fromBase.levelCount, c.expected);
        ASSERT_EQ(fromFull.levels.size(), c.expected);
        for (uint32_t level = 0; level < c.expected; ++level)
            EXPECT_EQ(fromBase.levels[level].bytes, fromFull.levels[level].bytes);
    }
}

TEST(MipChain, EveryCubeFaceGetsItsOwnChainInOrder)
{
    const DdsImage cube = WithMipLevels(Uncompressed(2, 2, 6, [](uint32_t, uint32_t) { return 100; }), 0);
    // Six faces of two levels each, 2 x 2 and 1 x 1. Face 3, for example, must average to 103.
    ASSERT_EQ(cube.levels.size(), 12u);
    for (uint32_t face = 0; face < 6; ++face)
        EXPECT_EQ(cube.Level(face, 1).bytes, std::vector<uint8_t>(4, uint8_t(100 + face)));
}

TEST(MipChain, CompressedImageIsDecodedOnlyWhenLevelsAreMissing)
{
    // One solid red DXT1 block for an 8 x 8 image whose four blocks are all red.
    const std::vector<uint8_t> red = {0x00, 0xF8, 0x00, 0x00, 0, 0, 0, 0};
    DdsImage image;
    image.format = DdsFormat::DXT1;
    image.width = image.height = 8;
    DdsLevel level0{8, 8, {}};
    // 8 x 8 texels are 2 x 2 blocks, each 8 bytes long.
    for (int i = 0; i < 4; ++i)
        level0.bytes.insert(level0.bytes.end(), red.begin(), red.end());
    image.levels = {level0};

    const DdsImage built = WithMipLevels(image, 0);
    // New levels are averaged from decoded texels, so the whole result changes format, not just
    // the added levels.
    EXPECT_EQ(built.format, DdsFormat::A8R8G8B8);
    ASSERT_EQ(built.levelCount, 4u);
    // Red in the byte order B, G, R, A.
    EXPECT_EQ(built.levels[3].bytes, (std::vector<uint8_t>{0, 0, 255, 255}));

    // The one level asked for is already there, so the blocks must come through unchanged.
    const DdsImage kept = WithMipLevels(image, 1);
    EXPECT_EQ(kept.format, DdsFormat::DXT1);
    EXPECT_EQ(kept.levels[0].bytes, level0.bytes);
}

}  // namespace
