/*
 * Serialises a texture, single or cube, into the bytes of a DDS file. EncodeDds writes the header
 * from the first face's top level, then appends the faces in order, each with its whole mip chain,
 * as raw 32-bit texels or DXT1 blocks. The file stores no offsets, so a reader derives every
 * position from the header's size, format and mip count, and the data must match them exactly.
 */
#include "DdsWriter.h"

#include <stb_dxt.h>

#include <algorithm>
#include <cassert>

namespace media {
namespace {

// Header flag values from the documented DDS layout.
constexpr std::uint32_t kDdsdCaps = 0x1;
constexpr std::uint32_t kDdsdHeight = 0x2;
constexpr std::uint32_t kDdsdWidth = 0x4;
constexpr std::uint32_t kDdsdPitch = 0x8;
constexpr std::uint32_t kDdsdPixelFormat = 0x1000;
constexpr std::uint32_t kDdsdMipMapCount = 0x20000;
constexpr std::uint32_t kDdsdLinearSize = 0x80000;
constexpr std::uint32_t kDdpfAlphaPixels = 0x1;
constexpr std::uint32_t kDdpfFourCc = 0x4;
constexpr std::uint32_t kDdpfRgb = 0x40;
constexpr std::uint32_t kCapsComplex = 0x8;
constexpr std::uint32_t kCapsTexture = 0x1000;
constexpr std::uint32_t kCapsMipMap = 0x400000;
// The cube map bit together with one bit for each of the six faces.
constexpr std::uint32_t kCaps2CubeMapAllFaces = 0x200 | 0x400 | 0x800 | 0x1000 | 0x2000 | 0x4000 | 0x8000;
// The letters are packed lowest byte first, so PutU32 emits them in reading order.
constexpr std::uint32_t kFourCcDxt1 = 'D' | ('X' << 8) | ('T' << 16) | ('1' << 24);

// Shifting the bytes out one by one gives little-endian output on any host.
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// Uncompressed data reports the bytes in a row, DXT1 the bytes in the whole top level. A 5x5 DXT1
// image rounds up to 2x2 blocks of 8 bytes, 32 in all, which is what PutDxt1 writes.
std::uint32_t TopLevelPitchOrSize(const DdsTexture& texture)
{
    const Image<Rgba8>& top = texture.faces[0][0];
    if (texture.format == DdsFormat::A8R8G8B8)
        return static_cast<std::uint32_t>(top.width) * 4;
    const std::uint32_t blocksWide = static_cast<std::uint32_t>(std::max(1, (top.width + 3) / 4));
    const std::uint32_t blocksHigh = static_cast<std::uint32_t>(std::max(1, (top.height + 3) / 4));
    return blocksWide * blocksHigh * 8;
}

// Writes 32 values, 128 bytes in total: the magic number and a 124-byte header. Both pixel format
// branches must write the same number of values or the fields after them shift.
void PutHeader(std::vector<std::uint8_t>& out, const DdsTexture& texture)
{
    const Image<Rgba8>& top = texture.faces[0][0];
    const bool compressed = texture.format == DdsFormat::Dxt1;
    const bool cube = texture.faces.size() == 6;

    PutU32(out, 0x20534444);  // "DDS "
    PutU32(out, 124);
    PutU32(out, kDdsdCaps | kDdsdHeight | kDdsdWidth | kDdsdPixelFormat | kDdsdMipMapCount |
                    (compressed ? kDdsdLinearSize : kDdsdPitch));
    PutU32(out, static_cast<std::uint32_t>(top.height));
    PutU32(out, static_cast<std::uint32_t>(top.width));
    PutU32(out, TopLevelPitchOrSize(texture));
    PutU32(out, 0);  // depth
    // One mip count serves all faces, hence the equal-chain rule in EncodeDds.
    PutU32(out, static_cast<std::uint32_t>(texture.faces[0].size()));
    for (int i = 0; i < 11; ++i)
        PutU32(out, 0);

    PutU32(out, 32);  // pixel format size
    if (compressed)
    {
        PutU32(out, kDdpfFourCc);
        PutU32(out, kFourCcDxt1);
        for (int i = 0; i < 5; ++i)
            PutU32(out, 0);
    }
    else
    {
        PutU32(out, kDdpfRgb | kDdpfAlphaPixels);
        PutU32(out, 0);
        PutU32(out, 32);
        PutU32(out, 0x00FF0000);
        PutU32(out, 0x0000FF00);
        PutU32(out, 0x000000FF);
        PutU32(out, 0xFF000000);
    }

    PutU32(out, kCapsComplex | kCapsTexture | kCapsMipMap);
    PutU32(out, cube ? kCaps2CubeMapAllFaces : 0);
    PutU32(out, 0);
    PutU32(out, 0);
    PutU32(out, 0);
}

// Blue goes first because the masks in the header describe a little-endian 32-bit value with alpha
// in the top byte. Rows are written without padding, matching the pitch of width times 4.
void PutArgb(std::vector<std::uint8_t>& out, const Image<Rgba8>& level)
{
    for (const Rgba8& p : level.pixels)
    {
        out.push_back(p.b);
        out.push_back(p.g);
        out.push_back(p.r);
        out.push_back(p.a);
    }
}

// Levels below 4x4 still occupy whole blocks; edge texels are repeated to fill them.
void PutDxt1(std::vector<std::uint8_t>& out, const Image<Rgba8>& level)
{
    for (int by = 0; by < level.height; by += 4)
    {
        for (int bx = 0; bx < level.width; bx += 4)
        {
            unsigned char texels[16 * 4];
            for (int y = 0; y < 4; ++y)
            {
                for (int x = 0; x < 4; ++x)
                {
                    const Rgba8& p = level.At(std::min(bx + x, level.width - 1), std::min(by + y, level.height - 1));
                    unsigned char* t = texels + (y * 4 + x) * 4;
                    t[0] = p.r;
                    t[1] = p.g;
                    t[2] = p.b;
                    // Source alpha is dropped and every texel is passed as opaque.
                    t[3] = 255;
                }
            }
            unsigned char block[8];
            // The zero asks stb for a colour-only block, which is 8 bytes; with alpha it would
            // write 16 and overrun the buffer.
            stb_compress_dxt_block(block, texels, 0, STB_DXT_HIGHQUAL);
            out.insert(out.end(), block, block + 8);
        }
    }
}

}  // namespace

// Needs at least one face with at least one level, since the header reads faces[0][0]. The asserts
// vanish in builds with NDEBUG, so callers must keep these rules themselves.
std::vector<std::uint8_t> EncodeDds(const DdsTexture& texture)
{
    assert((texture.faces.size() == 1 || texture.faces.size() == 6) && "A DDS holds one face or a full cube");
    std::vector<std::uint8_t> out;
    PutHeader(out, texture);
    for (const std::vector<Image<Rgba8>>& face : texture.faces)
    {
        assert(face.size() == texture.faces[0].size() && "Every cube face needs the same mip chain");
        for (const Image<Rgba8>& level : face)
        {
            if (texture.format == DdsFormat::Dxt1)
            {
                PutDxt1(out, level);
            }
            else
            {
                PutArgb(out, level);
            }
        }
    }
    return out;
}

}  // namespace media
