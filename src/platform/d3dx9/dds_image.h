// A texture as read from a DDS file, before any device sees it: its pixel
// format, its size and, for every face, its mip levels with their bytes exactly
// as the file stores them (row 0 is the top of the image, as in Direct3D).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The values are Direct3D 9's D3DFORMAT codes, so the device wrapper can pass
// them on unchanged.
enum class DdsFormat : uint32_t
{
    A8R8G8B8 = 21,  // bytes B, G, R, A in memory
    X8R8G8B8 = 22,  // bytes B, G, R, unused
    A8B8G8R8 = 32,  // bytes R, G, B, A in memory
    DXT1 = 0x31545844,
    DXT3 = 0x33545844,
    DXT5 = 0x35545844,
};

bool IsBlockCompressed(DdsFormat format);

// Bytes of one 4 x 4 block for a compressed format, of one texel otherwise.
uint32_t BytesPerBlockOrTexel(DdsFormat format);

struct DdsLevel
{
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint8_t> bytes;
};

// Memory a level is written into, such as a locked texture level: its rows (of
// texels, or of 4 x 4 blocks for a compressed format) lie nPitch bytes apart.
struct DdsLevelMemory
{
    uint8_t* pBits = nullptr;
    size_t nPitch = 0;
};

struct DdsImage
{
    DdsFormat format = DdsFormat::A8R8G8B8;
    uint32_t width = 0;
    uint32_t height = 0;
    // 1 for a 2D texture, 6 for a cube map in the order +X, -X, +Y, -Y, +Z, -Z.
    uint32_t faceCount = 1;
    uint32_t levelCount = 1;
    // faceCount * levelCount entries, face by face, largest level first.
    std::vector<DdsLevel> levels;

    const DdsLevel& Level(uint32_t face, uint32_t level) const { return levels[face * levelCount + level]; }
};

// Size of mip level `level` of a side `size` texels long: halved per level, never below 1.
uint32_t MipDimension(uint32_t size, uint32_t level);

// Number of levels of a full chain down to 1 x 1.
uint32_t FullChainLevelCount(uint32_t width, uint32_t height);

// Bytes of one level of the given size, as the DDS layout packs it. 64-bit so the
// product of two large dimensions cannot wrap.
uint64_t LevelByteSize(DdsFormat format, uint32_t width, uint32_t height);

// Rows of a level as the DDS layout packs them: rows of texels, or of 4 x 4
// blocks for a compressed format. Each row is LevelByteSize(format, width, 1).
uint32_t LevelRowCount(DdsFormat format, uint32_t height);

enum class DdsErrorCode
{
    None,
    NotDds,
    BadHeader,
    TooLarge,
    BeyondDevice,  // a sound file, larger than the device's largest texture
    UnsupportedFormat,
    PartialCube,
    Truncated,
};

// The outcome of a DDS operation: a code the caller can map to an HRESULT and one
// message that names the file and the reason.
struct DdsStatus
{
    DdsErrorCode code = DdsErrorCode::None;
    std::string message;

    bool Ok() const { return code == DdsErrorCode::None; }
};
