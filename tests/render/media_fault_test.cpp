// The real program over a copy of Data/ in which one media file is missing,
// cut in half or holds another media file's bytes. The run must end with the
// failing call's line naming the file and the reason, the framework's line
// naming the failed callback and the code, a non-zero status, and no crash and
// no device object left alive.
#include "case_name.h"
#include "dds_test_file.h"
#include "program_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>

namespace {

enum class Fault
{
    Missing,
    Truncated,        // the first half of the file
    OtherFilesBytes,  // a copy of szOther
    Fifo,             // a FIFO that nothing writes to: reading it would wait for ever
    Oversized,        // a sound DXT1 header of 8192 x 8192, larger than the device's largest texture
    Folder
};

struct MediaFaultCase
{
    const char* szName;
    const char* szFile;  // under Data/
    Fault fault;
    const char* szOther;     // under Data/, for OtherFilesBytes
    const char* szFunction;  // the call that fails and writes the first line
    const char* szReason;    // a part of that line after the file name
    const char* szCode;      // the result code the framework names
};

void PrintTo(const MediaFaultCase& c, std::ostream* pOut)
{
    *pOut << c.szName;
}

constexpr const char* kNotFound = "media file not found";
constexpr const char* kSearch = "DXUTFindDXSDKMediaFileCch";
constexpr const char* kMesh = "D3DXLoadMeshFromXW";
constexpr const char* kTexture = "D3DXCreateTextureFromFileExW";
constexpr const char* kCube = "D3DXCreateCubeTextureFromFileExW";
constexpr const char* kEffect = "D3DXCreateEffect";
constexpr const char* kMediaNotFound = "DXUTERR_MEDIANOTFOUND";
constexpr const char* kInvalidData = "D3DXERR_INVALIDDATA";
constexpr const char* kFileNotFound = "D3DXERR_FILENOTFOUND";
constexpr const char* kFifo = "a FIFO, not a regular file";

const MediaFaultCase kCases[] = {
    {"mesh_missing", "Models/agent.x", Fault::Missing, "", kSearch, kNotFound, kMediaNotFound},
    {"mesh_truncated", "Models/agent.x", Fault::Truncated, "", kMesh, "cannot parse the .x file", kInvalidData},
    {"mesh_holds_a_texture", "Models/agent.x", Fault::OtherFilesBytes, "Models/missile1-color.dds", kMesh,
     "file is not an XFile", kInvalidData},
    {"colour_map_missing", "Models/missile1-color.dds", Fault::Missing, "", kSearch, kNotFound, kMediaNotFound},
    {"colour_map_truncated", "Models/missile1-color.dds", Fault::Truncated, "", kTexture, "truncated: level 0",
     kInvalidData},
    {"colour_map_holds_the_mesh", "Models/missile1-color.dds", Fault::OtherFilesBytes, "Models/agent.x", kTexture,
     "not a DDS file", kInvalidData},
    {"normal_map_missing", "Models/missile1-normal.dds", Fault::Missing, "", kSearch, kNotFound, kMediaNotFound},
    {"normal_map_truncated", "Models/missile1-normal.dds", Fault::Truncated, "", kTexture, "truncated: level 0",
     kInvalidData},
    {"normal_map_holds_the_sky_cube", "Models/missile1-normal.dds", Fault::OtherFilesBytes, "Textures/biggerStars.dds",
     kTexture, "a cube map, not a 2D texture", kInvalidData},
    {"sky_cube_missing", "Textures/biggerStars.dds", Fault::Missing, "", kSearch, kNotFound, kMediaNotFound},
    {"sky_cube_truncated", "Textures/biggerStars.dds", Fault::Truncated, "", kCube, "truncated: level", kInvalidData},
    {"sky_cube_holds_a_2d_texture", "Textures/biggerStars.dds", Fault::OtherFilesBytes, "Models/missile1-normal.dds",
     kCube, "not a cube map", kInvalidData},
    {"effect_missing", "Shaders/Instancing.fx", Fault::Missing, "", kSearch, kNotFound, kMediaNotFound},
    {"effect_truncated", "Shaders/Instancing.fx", Fault::Truncated, "", kEffect, "is not closed", kInvalidData},
    {"effect_holds_the_mesh", "Shaders/Instancing.fx", Fault::OtherFilesBytes, "Models/agent.x", kEffect, "found 'xof'",
     kInvalidData},
    // The media search takes regular files only, so these end there.
    {"mesh_is_a_fifo", "Models/agent.x", Fault::Fifo, "", kMesh, kFifo, kFileNotFound},
    {"colour_map_too_large_for_the_device", "Models/missile1-color.dds", Fault::Oversized, "", kTexture,
     "8192 x 8192 is larger than the device's largest texture, 4096 x 4096", "D3DERR_NOTAVAILABLE"},
    {"colour_map_is_a_folder", "Models/missile1-color.dds", Fault::Folder, "", kSearch, kNotFound, kMediaNotFound},
    {"sky_cube_is_a_fifo", "Textures/biggerStars.dds", Fault::Fifo, "", kCube, kFifo, kFileNotFound},
    {"effect_is_a_fifo", "Shaders/Instancing.fx", Fault::Fifo, "", "D3DXCreateEffectFromFileW", kFifo, kFileNotFound},
};

class MediaFault : public ::testing::TestWithParam<MediaFaultCase>
{
};

void ApplyFault(const ScratchFolder& folder, const MediaFaultCase& c)
{
    const std::string file = std::string("Data/") + c.szFile;
    switch (c.fault)
    {
    case Fault::Missing: std::filesystem::remove(folder.File(file)); break;
    case Fault::Truncated:
    {
        const std::string bytes = folder.ReadFile(file);
        folder.WriteFile(file, bytes.substr(0, bytes.size() / 2));
        break;
    }
    case Fault::OtherFilesBytes: folder.WriteFile(file, folder.ReadFile(std::string("Data/") + c.szOther)); break;
    case Fault::Oversized:
    {
        DdsTestFile header;
        header.Compressed("DXT1");
        header.width = header.height = 8192;
        const std::vector<uint8_t> bytes = header.Bytes();
        folder.WriteFile(file, std::string(bytes.begin(), bytes.end()));
        break;
    }
    case Fault::Fifo:
        std::filesystem::remove(folder.File(file));
        ASSERT_EQ(mkfifo(folder.File(file).c_str(), 0600), 0) << file;
        break;
    case Fault::Folder:
        std::filesystem::remove(folder.File(file));
        std::filesystem::create_directory(folder.File(file));
        break;
    }
}

TEST_P(MediaFault, NamesFileAndCallback)
{
    const MediaFaultCase& c = GetParam();
    ScratchFolder folder;
    ApplyFault(folder, c);

    const ChildRun run = RunProgram(folder, {"-quitafterframe:3", "-width:320", "-height:240"});

    const std::string failedCall = std::string(c.szFunction) + ": Data/" + c.szFile + ": ";
    const size_t nCallLine = run.err.find(failedCall);
    ASSERT_NE(nCallLine, std::string::npos) << failedCall << "\n" << run.Describe();
    const std::string callLine = run.err.substr(nCallLine, run.err.find('\n', nCallLine) - nCallLine);
    EXPECT_NE(callLine.find(c.szReason), std::string::npos) << callLine;
    const std::string callbackLine = std::string("DXUT: the device-reset callback failed with ") + c.szCode + " (";
    EXPECT_NE(run.err.find(callbackLine, nCallLine), std::string::npos) << run.Describe();
    EXPECT_EQ(run.nSignal, 0) << run.Describe();
    EXPECT_FALSE(run.bTimedOut) << run.Describe();
    EXPECT_NE(run.nExitStatus, 0) << run.Describe();
    EXPECT_EQ(run.err.find("still alive"), std::string::npos) << run.Describe();
    EXPECT_EQ(run.err.find("Sanitizer"), std::string::npos) << run.Describe();
}

INSTANTIATE_TEST_SUITE_P(, MediaFault, ::testing::ValuesIn(kCases), CaseName());

}  // namespace
