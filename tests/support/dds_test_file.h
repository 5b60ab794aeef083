// Builds small DDS files in memory for the tests, field by field, so that each
// case can break exactly one thing.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

// The defaults describe a 4x4 uncompressed 32-bit image with one mip level and no payload. Bytes
// writes the fields as they stand without checking them against each other, so contradictory
// headers can be built.
struct DdsTestFile
{
    uint32_t headerSize = 124;
    uint32_t width = 4;
    uint32_t height = 4;
    uint32_t mipCount = 1;
    uint32_t pixelFormatSize = 32;
    uint32_t pixelFormatFlags = 0x41;  // RGB with alpha
    uint32_t fourCC = 0;
    uint32_t rgbBits = 32;
    // In the order red, green, blue, alpha.
    uint32_t masks[4] = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
    uint32_t caps2 = 0;
    std::vector<uint8_t> payload;

    static constexpr uint32_t FourCC(const char text[5])
    {
        // The first character goes into the lowest byte: "DXT1" gives 0x31545844.
        return uint32_t(uint8_t(text[0])) | uint32_t(uint8_t(text[1])) << 8 | uint32_t(uint8_t(text[2])) << 16 |
               uint32_t(uint8_t(text[3])) << 24;
    }

    DdsTestFile& Compressed(const char fourCCText[5])
    {
        // Replaces the RGB flags, while rgbBits and masks keep their values.
        pixelFormatFlags = 0x4;
        fourCC = FourCC(fourCCText);
        return *this;
    }

    DdsTestFile& CubeWithFaces(uint32_t faceBits)
    {
        caps2 = 0x200 | faceBits;
        return *this;
    }

    std::vector<uint8_t> Bytes() const
    {
        // The 4-byte magic plus the 124-byte header, whatever headerSize claims; fields not
        // written below stay zero.
        std::vector<uint8_t> bytes(128 + payload.size(), 0);
        std::memcpy(bytes.data(), "DDS ", 4);
        auto put = [&](size_t offset, uint32_t value) { std::memcpy(&bytes[offset], &value, 4); };
        put(4, headerSize);
        // The mip-count flag is added only for more than one level: mipCount 3 gives 0x21007.
        put(8, 0x1007 | (mipCount > 1 ? 0x20000u : 0u));
        put(12, height);
        put(16, width);
        put(28, mipCount);
        put(76, pixelFormatSize);
        put(80, pixelFormatFlags);
        put(84, fourCC);
        put(88, rgbBits);
        for (int i = 0; i < 4; ++i)
            put(92 + 4 * i, masks[i]);
        put(108, 0x1000);
        put(112, caps2);
        std::copy(payload.begin(), payload.end(), bytes.begin() + 128);
        return bytes;
    }
};

// Six face bits, 10 to 15; CubeWithFaces turns them into caps2 0xFE00.
constexpr uint32_t kAllCubeFaces = 0xFC00;
