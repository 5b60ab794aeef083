// Two pictures to look at, written beside the other test files: the agent lit
// with its colour and normal maps through Instancing.fx, and the star cube map
// seen toward a corner of the sky box, where three faces meet. The checks are
// coarse; the pictures are for the eye. Then pictures that cannot be written:
// the system's reason comes back and no part of the file is left.
#include "agent_scene.h"
#include "case_name.h"
#include "full_device.h"
#include "gl_device_fixture.h"
#include "platform/dxut/dxut_screenshot.h"
#include "render/SkyBox.h"

#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <optional>
#include <sys/resource.h>

namespace {

constexpr UINT kPictureSize = 512;
constexpr D3DCOLOR kBackground = 0x8C004040u;  // the program's clear colour

class Screenshot : public GLDeviceTest
{
protected:
    void SetUp() override
    {
        GLDeviceTest::SetUp();
        ResizeBackBuffer(kPictureSize, kPictureSize);
    }

    static std::string PathOf(const char* szName) { return ::testing::TempDir() + szName; }
};

float Luminance(const Rgba& p)
{
    return 0.299f * p[0] + 0.587f * p[1] + 0.114f * p[2];
}

TEST_F(Screenshot, TheAgentLitWithItsColourAndNormalMaps)
{
    AgentScene scene;
    ASSERT_EQ(scene.Create(m_pDevice, 1), S_OK);
    D3DXMATRIX view, projection;
    // The light arrives from +x, -z and a little below: look from there.
    const D3DXVECTOR3 eye(4.0f, -1.0f, -3.0f), at(0, 0, 0), up(0, 1, 0);
    D3DXMatrixLookAtLH(&view, &eye, &at, &up);
    D3DXMatrixPerspectiveFovLH(&projection, 0.785398f, 1.0f, 1.0f, 100.0f);
    scene.SetCamera(view, projection);
    Agent agent;
    D3DXMatrixRotationYawPitchRoll(&agent.world, -0.6f, 0.15f, 0.0f);
    agent.colour = D3DXCOLOR(1.0f, 0.75f, 0.45f, 1.0f);

    ClearTo(kBackground);
    m_pDevice->BeginScene();
    scene.Draw({agent}, AgentDrawPath::OneByOne);
    m_pDevice->EndScene();
    scene.Release();
    EXPECT_EQ(DXUTWriteScreenshot(m_pDevice, PathOf("veloran_agent.png")), "");

    // The agent fills a good part of the picture, with light and shade on it.
    const Picture picture = Read();
    float fMin = 255, fMax = 0;
    size_t nAgent = 0;
    for (int y = 0; y < picture.nHeight; ++y)
        for (int x = 0; x < picture.nWidth; ++x)
        {
            const auto p = picture.At(x, y);
            if (p[0] == 0x00 && p[1] == 0x40 && p[2] == 0x40)
                continue;
            ++nAgent;
            fMin = std::min(fMin, Luminance(p));
            fMax = std::max(fMax, Luminance(p));
        }
    EXPECT_GT(nAgent, picture.rgba.size() / 4 / 20);
    EXPECT_GT(fMax - fMin, 100.0f);
}

TEST_F(Screenshot, TheStarSkyTowardACornerOfTheBox)
{
    SkyBox sky;
    ASSERT_EQ(sky.LoadCubeMap(m_pDevice, DataPath("Textures/biggerStars.dds").c_str()), S_OK);
    ASSERT_EQ(sky.Create(m_pDevice), S_OK);
    D3DXMATRIX view;
    const D3DXVECTOR3 eye(0, 0, 0), at(1.0f, 0.75f, 1.0f), up(0, 1, 0);
    D3DXMatrixLookAtLH(&view, &eye, &at, &up);

    ClearTo(0xFF00FF00u);
    m_pDevice->BeginScene();
    sky.Render(m_pDevice, &view);
    m_pDevice->EndScene();
    EXPECT_EQ(DXUTWriteScreenshot(m_pDevice, PathOf("veloran_sky.png")), "");
    EXPECT_EQ(Read().CountNot(0xFF00FF00u), kPictureSize * kPictureSize) << "the sky covers every pixel";
    sky.OnLostDevice();
}

// A file size limit on this process, as a full disk would stop a write part
// way: writes past it fail with EFBIG instead of raising SIGXFSZ.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t nBytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_Saved);
        m_pSavedHandler = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit = {nBytes, m_Saved.rlim_max};
        EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0) << std::strerror(errno);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_Saved);
        std::signal(SIGXFSZ, m_pSavedHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_Saved = {};
    void (*m_pSavedHandler)(int) = SIG_DFL;
};

struct WriteFailureCase
{
    const char* szName;
    UINT nPictureSize;      // 4: a PNG smaller than the file's buffer, which fails only when flushed
    const char* szPath;     // kFullDevice, or a file under the test's temporary folder
    rlim_t nFileSizeLimit;  // 0 for none
    const char* szReason;
};

void PrintTo(const WriteFailureCase& failureCase, std::ostream* pStream)
{
    *pStream << failureCase.szName;
}

class ScreenshotThatCannotBeWritten : public GLDeviceTest, public testing::WithParamInterface<WriteFailureCase>
{
};

TEST_P(ScreenshotThatCannotBeWritten, GivesTheReasonAndLeavesNoFile)
{
    const WriteFailureCase& failureCase = GetParam();
    ResizeBackBuffer(failureCase.nPictureSize, failureCase.nPictureSize);
    ClearTo(0xFF336699u);
    const bool bDevice = std::string(failureCase.szPath) == kFullDevice;
    const std::string path = bDevice ? failureCase.szPath : ::testing::TempDir() + failureCase.szPath;
    if (bDevice && !IsCharacterDevice(path))
        GTEST_SKIP() << path << " is not the device that is always full";
    if (!bDevice)
        std::filesystem::remove(path);
    std::optional<FileSizeLimit> limit;
    if (failureCase.nFileSizeLimit > 0)
        limit.emplace(failureCase.nFileSizeLimit);
    const std::string error = DXUTWriteScreenshot(m_pDevice, path);
    limit.reset();
    EXPECT_EQ(error, failureCase.szReason);
    if (bDevice)
        EXPECT_TRUE(IsCharacterDevice(path)) << "the device is gone";
    else
        EXPECT_FALSE(std::filesystem::exists(path)) << "a part of the picture is left";
}

const WriteFailureCase kWriteFailureCases[] = {
    {"FullDiskInTheWrite", 512, kFullDevice, 0, "No space left on device"},
    {"FullDiskWhenFlushed", 4, kFullDevice, 0, "No space left on device"},
    {"PartWrittenThenTooLarge", 512, "veloran_too_large.png", 4096, "File too large"},
    {"MissingFolder", 512, "missing-folder/veloran.png", 0, "No such file or directory"},
};

INSTANTIATE_TEST_SUITE_P(, ScreenshotThatCannotBeWritten, testing::ValuesIn(kWriteFailureCases), CaseName());

}  // namespace
