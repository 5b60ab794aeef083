// The memory a large DDS file takes on its way to the device, per byte of the
// file: the texture the device keeps, the file and the levels being written, and
// no whole copy of the image besides. Each load runs in a probe process of its
// own, which reports its peak resident memory above what it held with the
// device made.
#include "child_process.h"
#include "dds_test_file.h"
#include "program_run.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

struct LargeTexture
{
    const char* szName;
    bool bCube;
    bool bDxt1;
    uint32_t nSize;  // of every side; the file holds level 0 only, so the loader builds the chain
    // The peak resident rise over the file's size. A compressed file without a
    // chain is decoded (8 texel bytes per block byte) and its levels built: the
    // texture alone is 10.7 times a DXT1 file.
    double dMaxRisePerFileByte;
};

// DXT1 packs 16 texels in 8 bytes; A8R8G8B8 takes 4 bytes a texel.
size_t FileImageBytes(const LargeTexture& texture)
{
    const size_t nTexels = size_t(texture.nSize) * texture.nSize * (texture.bCube ? 6 : 1);
    return texture.bDxt1 ? nTexels / 2 : nTexels * 4;
}

std::string WriteLargeDds(const LargeTexture& texture)
{
    DdsTestFile file;
    if (texture.bDxt1)
        file.Compressed("DXT1");
    if (texture.bCube)
        file.CubeWithFaces(kAllCubeFaces);
    file.width = file.height = texture.nSize;
    file.payload.resize(FileImageBytes(texture));
    for (size_t i = 0; i < file.payload.size(); ++i)
        file.payload[i] = static_cast<uint8_t>(i * 2654435761u >> 13);
    const std::string path = ::testing::TempDir() + "veloran_texture_memory_" + std::to_string(texture.nSize) +
                             (texture.bCube ? "_cube" : "") + (texture.bDxt1 ? "_dxt1" : "_argb") + ".dds";
    const std::vector<uint8_t> bytes = file.Bytes();
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
}

long RiseKiB(const ChildRun& run)
{
    long nKiB = -1;
    return std::sscanf(run.out.c_str(), "rise_kib=%ld", &nKiB) == 1 ? nKiB : -1;
}

TEST(TextureMemory, LargeFilesPeakInProportionToTheirImage)
{
    const LargeTexture cases[] = {
        {"DXT1 4096 x 4096", false, true, 4096, 26.0},
        {"DXT1 cube map of 2048 x 2048 faces", true, true, 2048, 16.0},
        {"A8R8G8B8 2048 x 2048", false, false, 2048, 4.0},
    };
    for (const LargeTexture& c : cases)
    {
        SCOPED_TRACE(c.szName);
        const std::string path = WriteLargeDds(c);
        ChildCommand probe;
        probe.arguments = {TEXTURE_MEMORY_PROBE_PATH, c.bCube ? "cube" : "2d", path};
        const ChildRun run = RunChild(probe, {.nTimeoutSeconds = 120, .nCpuSeconds = 60});
        std::remove(path.c_str());
        ASSERT_EQ(run.nExitStatus, 0) << run.Describe();
        const long nRiseKiB = RiseKiB(run);
        ASSERT_GE(nRiseKiB, 0) << run.out;
        const double dFileBytes = double(FileImageBytes(c));
        const double dRisePerByte = double(nRiseKiB) * 1024 / dFileBytes;
        std::printf("%s: %.0f MiB file, peak rise %ld MiB, %.2f per file byte\n", c.szName, dFileBytes / (1 << 20),
                    nRiseKiB / 1024, dRisePerByte);
        // AddressSanitizer keeps freed blocks in quarantine and shadows every
        // byte: resident memory says nothing there about the loader's copies.
        if (!IsSanitizedBuild())
        {
            EXPECT_LE(dRisePerByte, c.dMaxRisePerFileByte);
        }
    }
}

}  // namespace
