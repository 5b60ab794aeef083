/*
 * Turns the bytes of a DDS file held in memory into a DdsImage, or into a status whose message
 * starts with the file's name. ParseDds checks the magic, the length and two size fields, then
 * runs three steps in a fixed order: ReadFormat settles the pixel format, ReadShape the size,
 * level count and face count, and ReadLevels needs all of these to cut the pixel data into levels.
 * The steps fill a local image that reaches the caller only when all of them succeed. The header
 * readers check no bounds themselves and rely on ParseDds having found the whole header first.
 */
#include "platform/d3dx9/dds_parse.h"

#include "platform/d3dx9/little_endian.h"
#include "platform/files/quoted_text.h"

#include <cstdio>
#include <cstring>

namespace {

// The file is the four-byte magic, the 124-byte header (its 32-byte pixel format
// at header offset 72), then the pixel data. The offsets below count from the
// start of the file.
constexpr size_t kMagicSize = 4;
constexpr uint32_t kHeaderSize = 124;
constexpr uint32_t kPixelFormatSize = 32;
// 4 + 124 = 128, which is both where the first level starts and the least length a file must have
// before its header fields are read.
constexpr size_t kDataOffset = kMagicSize + kHeaderSize;

constexpr size_t kHeaderSizeAt = 4;
constexpr size_t kHeightAt = 12;
constexpr size_t kWidthAt = 16;
constexpr size_t kMipCountAt = 28;
// The pixel format starts at 4 + 72 = 76 and its 32 bytes end at 108, just behind the alpha mask
// at 104.
constexpr size_t kPixelFormatSizeAt = 76;
constexpr size_t kPixelFormatFlagsAt = 80;
constexpr size_t kFourCCAt = 84;
constexpr size_t kRgbBitCountAt = 88;
constexpr size_t kRedMaskAt = 92;
constexpr size_t kGreenMaskAt = 96;
constexpr size_t kBlueMaskAt = 100;
constexpr size_t kAlphaMaskAt = 104;
constexpr size_t kCaps2At = 112;

constexpr uint32_t kPixelFormatAlphaPixels = 0x1;
constexpr uint32_t kPixelFormatFourCC = 0x4;
constexpr uint32_t kPixelFormatRgb = 0x40;
constexpr uint32_t kCaps2Cubemap = 0x200;
// Six bits, 0x400 to 0x8000, one for each face of the cube.
constexpr uint32_t kCaps2AllCubeFaces = 0xFC00;
constexpr uint32_t kCaps2Volume = 0x200000;

// Does no bounds check: the caller must know that offset + 4 bytes exist.
uint32_t ReadU32(const uint8_t* data, size_t offset)
{
    return ReadLittleEndian(data + offset, 4);
}

DdsStatus Fail(DdsErrorCode code, const std::string& fileName, const std::string& reason)
{
    return DdsStatus{code, fileName + ": " + reason};
}

// A FourCC as its four characters when they are printable, quoted as any text
// from a file is, and as a number otherwise (some writers store D3DFORMAT
// numbers there).
std::string DescribeFourCC(uint32_t fourCC)
{
    std::string text;
    for (int i = 0; i < 4; ++i)
    {
        // The lowest byte is the first character, so 0x31545844 reads as DXT1.
        const char c = char((fourCC >> (8 * i)) & 0xFF);
        // One unprintable byte turns the whole code into a number: 113 is the bytes 0x71, 0, 0, 0,
        // and its second byte ends the loop with "113".
        if (c < 0x20 || c > 0x7E)
            return std::to_string(fourCC);
        text += c;
    }
    return "'" + QuoteFileText(text) + "'";
}

std::string Hex(uint32_t value)
{
    char text[16];
    std::snprintf(text, sizeof(text), "0x%08X", value);
    return text;
}

// The FourCC flag decides first. When it is set, the bit count and the masks are never looked at,
// and an unknown code fails without trying them.
DdsStatus ReadFormat(const uint8_t* file, const std::string& fileName, DdsFormat& format)
{
    const uint32_t flags = ReadU32(file, kPixelFormatFlagsAt);
    if (flags & kPixelFormatFourCC)
    {
        const uint32_t fourCC = ReadU32(file, kFourCCAt);
        for (DdsFormat candidate : {DdsFormat::DXT1, DdsFormat::DXT3, DdsFormat::DXT5})
        {
            // Works because the enum values of the DXT formats are their FourCC codes; changing
            // those values would break the match.
            if (fourCC == uint32_t(candidate))
            {
                format = candidate;
                return {};
            }
        }
        return Fail(DdsErrorCode::UnsupportedFormat, fileName,
                    "unsupported pixel format FourCC " + DescribeFourCC(fourCC));
    }
    const uint32_t bits = ReadU32(file, kRgbBitCountAt);
    const uint32_t red = ReadU32(file, kRedMaskAt);
    const uint32_t green = ReadU32(file, kGreenMaskAt);
    const uint32_t blue = ReadU32(file, kBlueMaskAt);
    // The alpha mask counts only when the flag says there is alpha. A file with 0xFF000000 in that
    // field but no flag is therefore read as X8R8G8B8, not A8R8G8B8.
    const uint32_t alpha = (flags & kPixelFormatAlphaPixels) ? ReadU32(file, kAlphaMaskAt) : 0;
    struct MaskedFormat
    {
        uint32_t red, green, blue, alpha;
        DdsFormat format;
    };
    static const MaskedFormat kMaskedFormats[] = {
        {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000, DdsFormat::A8R8G8B8},
        {0x00FF0000, 0x0000FF00, 0x000000FF, 0x00000000, DdsFormat::X8R8G8B8},
        {0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000, DdsFormat::A8B8G8R8},
    };
    for (const MaskedFormat& candidate : kMaskedFormats)
    {
        // All four masks must match exactly, since the first two rows differ in alpha alone and
        // the third only swaps red and blue.
        if ((flags & kPixelFormatRgb) && bits == 32 && red == candidate.red && green == candidate.green &&
            blue == candidate.blue && alpha == candidate.alpha)
        {
            format = candidate.format;
            return {};
        }
    }
    return Fail(DdsErrorCode::UnsupportedFormat, fileName,
                "unsupported pixel format: " + std::to_string(bits) + "-bit, flags " + Hex(flags) + ", masks R " +
                    Hex(red) + " G " + Hex(green) + " B " + Hex(blue) + " A " + Hex(alpha));
}

DdsStatus ReadShape(const uint8_t* file, const std::string& fileName, uint32_t nMaxWidth, uint32_t nMaxHeight,
                    DdsImage& image)
{
    image.width = ReadU32(file, kWidthAt);
    image.height = ReadU32(file, kHeightAt);
    // Comes before anything is computed from the size, so the level count and byte sizes below
    // work with sides of 1 to 16384 only.
    if (image.width == 0 || image.height == 0 || image.width > kDdsMaxDimension || image.height > kDdsMaxDimension)
        return Fail(DdsErrorCode::TooLarge, fileName,
                    "size " + std::to_string(image.width) + " x " + std::to_string(image.height) + " is outside 1 to " +
                        std::to_string(kDdsMaxDimension));
    if (image.width > nMaxWidth || image.height > nMaxHeight)
        return Fail(DdsErrorCode::BeyondDevice, fileName,
                    std::to_string(image.width) + " x " + std::to_string(image.height) +
                        " is larger than the device's largest texture, " + std::to_string(nMaxWidth) + " x " +
                        std::to_string(nMaxHeight));

    // The count is taken even when the header's mip-count flag is missing: some
    // writers forget the flag, and a count of 0 or 1 means the same either way.
    const uint32_t mipCount = ReadU32(file, kMipCountAt);
    const uint32_t fullChain = FullChainLevelCount(image.width, image.height);
    image.levelCount = mipCount == 0 ? 1 : mipCount;
    // Bounds the reserve and the loops of ReadLevels, which would otherwise follow whatever 32-bit
    // count the file holds. A 16384-wide image has at most 15 levels, so a cube map has at most
    // 90.
    if (image.levelCount > fullChain)
        return Fail(DdsErrorCode::TooLarge, fileName,
                    "mip count " + std::to_string(mipCount) + " exceeds the " + std::to_string(fullChain) +
                        " levels of a " + std::to_string(image.width) + " x " + std::to_string(image.height) +
                        " image");

    const uint32_t caps2 = ReadU32(file, kCaps2At);
    if (caps2 & kCaps2Volume)
        return Fail(DdsErrorCode::UnsupportedFormat, fileName, "volume textures are not supported");
    image.faceCount = 1;
    if (caps2 & kCaps2Cubemap)
    {
        if ((caps2 & kCaps2AllCubeFaces) != kCaps2AllCubeFaces)
            return Fail(DdsErrorCode::PartialCube, fileName,
                        "cube map lacks faces (face flags " + Hex(caps2 & kCaps2AllCubeFaces) +
                            "); all six are required");
        if (image.width != image.height)
            return Fail(DdsErrorCode::BadHeader, fileName,
                        "cube map faces are " + std::to_string(image.width) + " x " + std::to_string(image.height) +
                            ", not square");
        image.faceCount = 6;
    }
    return {};
}

// Levels lie face by face, each face from its largest level down, so level l of face f ends up at
// f * levelCount + l in image.levels.
DdsStatus ReadLevels(const uint8_t* data, size_t size, const std::string& fileName, DdsImage& image)
{
    uint64_t offset = kDataOffset;
    image.levels.clear();
    image.levels.reserve(size_t(image.faceCount) * image.levelCount);
    for (uint32_t face = 0; face < image.faceCount; ++face)
    {
        for (uint32_t level = 0; level < image.levelCount; ++level)
        {
            DdsLevel out;
            out.width = MipDimension(image.width, level);
            out.height = MipDimension(image.height, level);
            const uint64_t needed = LevelByteSize(image.format, out.width, out.height);
            // Testing needed > size first keeps size - needed from wrapping below zero. With 180
            // bytes in the file, a level of 64 bytes at offset 128 fails, as 128 > 116.
            if (needed > size || offset > size - needed)
                return Fail(DdsErrorCode::Truncated, fileName,
                            "truncated: level " + std::to_string(level) + " of face " + std::to_string(face) +
                                " needs " + std::to_string(needed) + " bytes at offset " + std::to_string(offset) +
                                ", file has " + std::to_string(size));
            out.bytes.assign(data + offset, data + offset + needed);
            offset += needed;
            image.levels.push_back(std::move(out));
        }
    }
    // Bytes behind the last level are ignored and are no error.
    return {};
}

}  // namespace

DdsStatus ParseDds(const uint8_t* data, size_t size, const std::string& fileName, DdsImage& out, uint32_t nMaxWidth,
                   uint32_t nMaxHeight)
{
    // The length is tested first so that memcmp never reads past a shorter buffer. Three bytes
    // give NotDds, while 100 bytes that start with the magic give Truncated below.
    if (size < kMagicSize || std::memcmp(data, "DDS ", kMagicSize) != 0)
        return Fail(DdsErrorCode::NotDds, fileName, "not a DDS file (no 'DDS ' magic)");
    if (size < kDataOffset)
        return Fail(DdsErrorCode::Truncated, fileName,
                    "truncated: the header needs " + std::to_string(kDataOffset) + " bytes, file has " +
                        std::to_string(size));
    if (ReadU32(data, kHeaderSizeAt) != kHeaderSize)
        return Fail(DdsErrorCode::BadHeader, fileName,
                    "header size is " + std::to_string(ReadU32(data, kHeaderSizeAt)) + ", not 124");
    if (ReadU32(data, kPixelFormatSizeAt) != kPixelFormatSize)
        return Fail(DdsErrorCode::BadHeader, fileName,
                    "pixel format size is " + std::to_string(ReadU32(data, kPixelFormatSizeAt)) + ", not 32");

    DdsImage image;
    // Each later step runs only while the status is still Ok, so the first failure is the one
    // returned.
    DdsStatus status = ReadFormat(data, fileName, image.format);
    if (status.Ok())
        status = ReadShape(data, fileName, nMaxWidth, nMaxHeight, image);
    if (status.Ok())
        status = ReadLevels(data, size, fileName, image);
    if (status.Ok())
        out = std::move(image);
    return status;
}
