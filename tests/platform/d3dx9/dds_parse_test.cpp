/*
 * Builds small DDS files in memory, hands them to ParseDds and checks what is refused and what
 * comes out. A DdsTestFile starts out as a loadable 4 x 4 image of four bytes a texel; a case
 * changes a few fields, and Bytes() gives the file to parse. Refusals run from one table through
 * one test, which also checks that a failed parse leaves the caller's image untouched. The
 * remaining tests compare formats, level sizes and level bytes with what was put into the file.
 */
#include "platform/d3dx9/dds_parse.h"

#include "dds_test_file.h"

#include <gtest/gtest.h>

#include <numeric>

namespace {

// Neighbouring bytes differ (the count wraps to 0 after 255), so a level cut at a wrong offset
// compares unequal.
std::vector<uint8_t> Sequence(size_t count)
{
    std::vector<uint8_t> bytes(count);
    std::iota(bytes.begin(), bytes.end(), uint8_t(0));
    return bytes;
}

DdsStatus Parse(const std::vector<uint8_t>& bytes, DdsImage& image)
{
    return ParseDds(bytes.data(), bytes.size(), "t.dds", image);
}

struct BadInput
{
    const char* name;
    std::vector<uint8_t> bytes;
    DdsErrorCode code;
    // Searched for anywhere in the message, so the words around it can change without breaking the
    // case.
    const char* messagePart;
};

std::vector<BadInput> BadInputs()
{
    std::vector<BadInput> cases;
    // No bytes at all counts as not being a DDS file, not as a truncated one.
    cases.push_back({"empty", {}, DdsErrorCode::NotDds, "not a DDS file"});
    {
        std::vector<uint8_t> bytes = DdsTestFile{}.Bytes();
        bytes[3] = 'X';
        cases.push_back({"wrong magic", bytes, DdsErrorCode::NotDds, "not a DDS file"});
    }
    {
        std::vector<uint8_t> bytes = DdsTestFile{}.Bytes();
        // The magic survives the cut, so the length check has to catch this one. The 128 bytes are
        // 4 of magic and 124 of header.
        bytes.resize(60);
        cases.push_back({"truncated header", bytes, DdsErrorCode::Truncated, "header needs 128 bytes, file has 60"});
    }
    {
        DdsTestFile file;
        file.headerSize = 100;
        cases.push_back({"header size", file.Bytes(), DdsErrorCode::BadHeader, "header size is 100"});
    }
    {
        DdsTestFile file;
        file.pixelFormatSize = 24;
        cases.push_back({"pixel format size", file.Bytes(), DdsErrorCode::BadHeader, "pixel format size is 24"});
    }
    {
        // 4 x 4 with three levels needs 64 + 16 + 4 bytes; one is missing.
        DdsTestFile file;
        file.mipCount = 3;
        // The file has 128 + 83 = 211 bytes and level 2 starts at 128 + 64 + 16 = 208, so only
        // three of its four bytes are there.
        file.payload = Sequence(83);
        cases.push_back({"truncated level", file.Bytes(), DdsErrorCode::Truncated,
                         "truncated: level 2 of face 0 needs 4 bytes at offset 208, file has 211"});
    }
    {
        DdsTestFile file;
        // Faces 0 to 4 are complete; face 5 has 63 of its 64 bytes.
        file.CubeWithFaces(kAllCubeFaces).payload = Sequence(64 * 6 - 1);
        cases.push_back(
            {"truncated cube face", file.Bytes(), DdsErrorCode::Truncated, "level 0 of face 5 needs 64 bytes"});
    }
    {
        DdsTestFile file;
        // These sides multiplied by four bytes a texel do not fit in 64 bits, so the range must be
        // checked before a size is computed from them.
        file.width = 0xFFFFFFFF;
        file.height = 0xFFFFFFFF;
        cases.push_back({"huge size", file.Bytes(), DdsErrorCode::TooLarge, "outside 1 to 16384"});
    }
    {
        DdsTestFile file;
        // A zero side shares the TooLarge code with sides above the range.
        file.width = 0;
        cases.push_back({"zero width", file.Bytes(), DdsErrorCode::TooLarge, "size 0 x 4"});
    }
    {
        // The largest allowed size with a full chain of six faces is declared,
        // but nothing follows: the sizes must be checked, not read.
        DdsTestFile file;
        // 16384 x 16384 x 4 is the 1073741824 of the message, and halving 16384 down to 1 gives
        // the 15 levels.
        file.width = file.height = 16384;
        file.mipCount = 15;
        file.CubeWithFaces(kAllCubeFaces);
        cases.push_back({"largest size, no data", file.Bytes(), DdsErrorCode::Truncated,
                         "level 0 of face 0 needs 1073741824 bytes"});
    }
    {
        DdsTestFile file;
        file.mipCount = 0xFFFFFFFF;
        cases.push_back(
            {"huge mip count", file.Bytes(), DdsErrorCode::TooLarge, "mip count 4294967295 exceeds the 3 levels"});
    }
    {
        DdsTestFile file;
        // A 4 x 4 image halves to 2 x 2 and 1 x 1, so three levels are the most and four is the
        // first count refused.
        file.mipCount = 4;
        cases.push_back({"one mip too many", file.Bytes(), DdsErrorCode::TooLarge, "exceeds the 3 levels of a 4 x 4"});
    }
    cases.push_back({"unknown FourCC", DdsTestFile{}.Compressed("ATI2").Bytes(), DdsErrorCode::UnsupportedFormat,
                     "unsupported pixel format FourCC 'ATI2'"});
    // A backslash is quoted as every text from a file is, so that it cannot pass for an escape.
    cases.push_back({"FourCC with a backslash", DdsTestFile{}.Compressed("A\\BC").Bytes(),
                     DdsErrorCode::UnsupportedFormat, "FourCC 'A\\\\BC'"});
    {
        DdsTestFile file;
        file.Compressed("DX10");
        cases.push_back({"DX10 header", file.Bytes(), DdsErrorCode::UnsupportedFormat, "FourCC 'DX10'"});
    }
    {
        DdsTestFile file;
        file.rgbBits = 16;
        file.masks[0] = 0xF800;
        file.masks[1] = 0x07E0;
        file.masks[2] = 0x001F;
        file.masks[3] = 0;
        file.pixelFormatFlags = 0x40;
        cases.push_back({"16-bit RGB", file.Bytes(), DdsErrorCode::UnsupportedFormat, "16-bit"});
    }
    // One face bit is cleared, which leaves five of the six.
    cases.push_back({"partial cube", DdsTestFile{}.CubeWithFaces(kAllCubeFaces & ~0x2000u).Bytes(),
                     DdsErrorCode::PartialCube, "all six are required"});
    {
        DdsTestFile file;
        file.height = 2;
        file.CubeWithFaces(kAllCubeFaces);
        cases.push_back({"non-square cube", file.Bytes(), DdsErrorCode::BadHeader, "not square"});
    }
    {
        DdsTestFile file;
        file.caps2 = 0x200000;
        cases.push_back({"volume", file.Bytes(), DdsErrorCode::UnsupportedFormat, "volume"});
    }
    return cases;
}

TEST(DdsParse, BadInputsGiveTheirNamedErrorAndLeaveTheImageAlone)
{
    for (const BadInput& bad : BadInputs())
    {
        SCOPED_TRACE(bad.name);
        DdsImage image;
        // No input declares a width of 77, so a parser that filled the image before finding the
        // error would be seen here.
        image.width = 77;
        const DdsStatus status = Parse(bad.bytes, image);
        EXPECT_EQ(status.code, bad.code);
        EXPECT_NE(status.message.find(bad.messagePart), std::string::npos) << status.message;
        // With position 0, rfind can match only at the very start, which makes this a prefix
        // check.
        EXPECT_EQ(status.message.rfind("t.dds: ", 0), 0u) << status.message;
        EXPECT_EQ(image.width, 77u);
    }
}

TEST(DdsParse, UncompressedFormatsAreRecognisedByTheirMasks)
{
    const struct
    {
        // Red, green, blue and alpha, in that order. A8R8G8B8 and A8B8G8R8 differ only in red and
        // blue changing places.
        uint32_t masks[4];
        uint32_t flags;
        DdsFormat format;
    } cases[] = {
        {{0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000}, 0x41, DdsFormat::A8R8G8B8},
        {{0x00FF0000, 0x0000FF00, 0x000000FF, 0x00000000}, 0x40, DdsFormat::X8R8G8B8},
        // An alpha mask without the alpha flag does not count.
        {{0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000}, 0x40, DdsFormat::X8R8G8B8},
        {{0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000}, 0x41, DdsFormat::A8B8G8R8},
    };
    for (const auto& c : cases)
    {
        DdsTestFile file;
        std::copy(std::begin(c.masks), std::end(c.masks), file.masks);
        file.pixelFormatFlags = c.flags;
        file.payload = Sequence(64);
        DdsImage image;
        ASSERT_TRUE(Parse(file.Bytes(), image).Ok());
        EXPECT_EQ(image.format, c.format);
    }
}

TEST(DdsParse, LevelsComeOutWithTheirSizesAndBytesAsStored)
{
    // 8 x 4 DXT5 with its full chain: 8x4, 4x2, 2x1, 1x1, each at least one block.
    DdsTestFile file;
    file.width = 8;
    file.mipCount = 4;
    // DXT5 takes 16 bytes for each 4 x 4 block: 8 x 4 is two blocks, and each smaller level is
    // rounded up to one.
    file.Compressed("DXT5").payload = Sequence(32 + 16 * 3);
    file.payload.push_back(0xEE);  // bytes after the last level are ignored
    DdsImage image;
    const DdsStatus status = Parse(file.Bytes(), image);
    ASSERT_TRUE(status.Ok()) << status.message;
    EXPECT_EQ(image.format, DdsFormat::DXT5);
    EXPECT_EQ(image.faceCount, 1u);
    ASSERT_EQ(image.levelCount, 4u);
    const uint32_t sizes[4][2] = {{8, 4}, {4, 2}, {2, 1}, {1, 1}};
    size_t offset = 0;
    for (uint32_t level = 0; level < 4; ++level)
    {
        const DdsLevel& l = image.Level(0, level);
        EXPECT_EQ(l.width, sizes[level][0]);
        EXPECT_EQ(l.height, sizes[level][1]);
        const std::vector<uint8_t> expected(file.payload.begin() + offset,
                                            file.payload.begin() + offset + l.bytes.size());
        EXPECT_EQ(l.bytes, expected) << "level " << level;
        offset += l.bytes.size();
    }
    // The slices above are as long as the levels claim to be, so this sum is what proves the
    // sizes: 32 + 16 + 16 + 16, without the extra byte.
    EXPECT_EQ(offset, 80u);
}

TEST(DdsParse, CubeFacesComeOutInFileOrder)
{
    // Six 2 x 2 faces with two levels each; every texel byte names its face.
    DdsTestFile file;
    file.width = file.height = 2;
    file.mipCount = 2;
    file.CubeWithFaces(kAllCubeFaces);
    // A face's levels lie together, 16 bytes and then 4, before the next face begins.
    for (uint8_t face = 0; face < 6; ++face)
        file.payload.insert(file.payload.end(), 16 + 4, face);
    DdsImage image;
    ASSERT_TRUE(Parse(file.Bytes(), image).Ok());
    ASSERT_EQ(image.faceCount, 6u);
    ASSERT_EQ(image.levels.size(), 12u);
    for (uint32_t face = 0; face < 6; ++face)
    {
        for (uint32_t level = 0; level < 2; ++level)
            EXPECT_EQ(image.Level(face, level).bytes, std::vector<uint8_t>(level == 0 ? 16 : 4, uint8_t(face)));
    }
}

}  // namespace
