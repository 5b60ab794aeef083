// Two pictures to look at, written beside the other test files: the agent lit
// with its colour and normal maps through Instancing.fx, and the star cube map
// seen toward a corner of the sky box, where three faces meet. The checks are
// coarse; the pictures are for the eye. Then pictures written where a full
// disk, a planted link or a FIFO is in the way.
#include "agent_scene.h"
#include "case_name.h"
#include "folder_listing.h"
#include "gl_device_fixture.h"
#include "platform/dxut/dxut_screenshot.h"
#include "render/SkyBox.h"

#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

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
    EXPECT_EQ(DXUTWriteScreenshot(m_pDevice, PathOf("veloran_agent.png"), ReplaceTarget::NamedFile), "");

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
    EXPECT_EQ(DXUTWriteScreenshot(m_pDevice, PathOf("veloran_sky.png"), ReplaceTarget::NamedFile), "");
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

// What is at the picture's name before it is written.
enum class Found
{
    Nothing,
    OldPicture,    // a file of the user's
    LinkToFile,    // a symbolic link to a file elsewhere ("other.txt")
    DanglingLink,  // a symbolic link to a name that nothing has yet
    Fifo,
    ReadOnlyFolder,  // an old picture in a folder this user may not write
    MissingFolder,
};

enum class Outcome
{
    Written,  // a whole picture at the name, a link's target when the name is a named link
    Refused,  // every file as it was, nothing new beside them
};

struct HostileWriteCase
{
    const char* szName;
    ReplaceTarget target;
    Found found;
    rlim_t nFileSizeLimit;  // as a full disk stops a write part way; 0 for none
    Outcome outcome;
    const char* szReason;  // found in the failure's text
};

void PrintTo(const HostileWriteCase& writeCase, std::ostream* pStream)
{
    *pStream << writeCase.szName;
}

class ScreenshotWrite : public GLDeviceTest, public testing::WithParamInterface<HostileWriteCase>
{
protected:
    void SetUp() override
    {
        GLDeviceTest::SetUp();
        char szTemplate[] = "/tmp/veloran-screenshot-XXXXXX";
        ASSERT_NE(mkdtemp(szTemplate), nullptr);
        m_Folder = szTemplate;
        m_Elsewhere = m_Folder / "elsewhere";
        std::filesystem::create_directory(m_Elsewhere);
        std::ofstream(m_Elsewhere / "other.txt") << kOtherBytes;
    }
    void TearDown() override
    {
        std::filesystem::permissions(m_Folder / "locked", std::filesystem::perms::owner_all, m_Ignored);
        std::filesystem::remove_all(m_Folder, m_Ignored);
        GLDeviceTest::TearDown();
    }

    // Makes what the case finds and gives the picture's path.
    std::string Prepare(Found found)
    {
        namespace fs = std::filesystem;
        const fs::path path = m_Folder / "picture.png";
        switch (found)
        {
        case Found::Nothing: break;
        case Found::OldPicture: std::ofstream(path) << kOldBytes; break;
        case Found::LinkToFile: fs::create_symlink(m_Elsewhere / "other.txt", path); break;
        case Found::DanglingLink: fs::create_symlink(m_Elsewhere / "planted.png", path); break;
        case Found::Fifo: EXPECT_EQ(mkfifo(path.c_str(), 0600), 0); break;
        case Found::ReadOnlyFolder:
            fs::create_directory(m_Folder / "locked");
            std::ofstream(m_Folder / "locked" / "picture.png") << kOldBytes;
            fs::permissions(m_Folder / "locked", fs::perms::owner_read | fs::perms::owner_exec);
            return (m_Folder / "locked" / "picture.png").string();
        case Found::MissingFolder: return (m_Folder / "missing" / "picture.png").string();
        }
        return path.string();
    }

    static std::string ReadFile(const std::filesystem::path& path)
    {
        std::ostringstream bytes;
        bytes << std::ifstream(path, std::ios::binary).rdbuf();
        const std::string text = bytes.str();
        return text.rfind("\x89PNG", 0) == 0 ? "a picture" : text;
    }

    static constexpr const char* kOldBytes = "the user's old picture";
    static constexpr const char* kOtherBytes = "another file of the user's";
    std::filesystem::path m_Folder;
    std::filesystem::path m_Elsewhere;
    std::error_code m_Ignored;
};

// Each kind of picture meets what a full disk, a planted link, a FIFO or a
// locked folder puts in its way: it is written whole, or refused leaving every
// file as it was and nothing beside them.
TEST_P(ScreenshotWrite, IsWholeOrLeavesEveryFileAsItWas)
{
    const HostileWriteCase& writeCase = GetParam();
    if (writeCase.found == Found::ReadOnlyFolder && geteuid() == 0)
        GTEST_SKIP() << "root writes in any folder";
    ResizeBackBuffer(kPictureSize, kPictureSize);
    ClearTo(0xFF336699u);
    const std::string path = Prepare(writeCase.found);
    const std::string before = FolderListing(m_Folder.string());

    std::optional<FileSizeLimit> limit;
    if (writeCase.nFileSizeLimit > 0)
        limit.emplace(writeCase.nFileSizeLimit);
    const std::string error = DXUTWriteScreenshot(m_pDevice, path, writeCase.target);
    limit.reset();

    if (writeCase.outcome == Outcome::Refused)
    {
        EXPECT_NE(error.find(writeCase.szReason), std::string::npos) << error;
        EXPECT_EQ(FolderListing(m_Folder.string()), before);
        return;
    }
    EXPECT_EQ(error, "");
    const std::filesystem::path written =
        writeCase.found == Found::LinkToFile ? m_Elsewhere / "other.txt" : std::filesystem::path(path);
    EXPECT_EQ(ReadFile(written), "a picture");
    if (writeCase.found == Found::LinkToFile)
    {
        EXPECT_TRUE(std::filesystem::is_symlink(path)) << "the named link stays a link";
    }
}

constexpr rlim_t kFull = 4096;  // a file size limit that a 512 x 512 picture passes
const HostileWriteCase kHostileWriteCases[] = {
    // -screenshot:PATH, the path the user named.
    {"NamedNew", ReplaceTarget::NamedFile, Found::Nothing, 0, Outcome::Written, ""},
    {"NamedOld", ReplaceTarget::NamedFile, Found::OldPicture, 0, Outcome::Written, ""},
    {"NamedLink", ReplaceTarget::NamedFile, Found::LinkToFile, 0, Outcome::Written, ""},
    {"NamedFullDisk", ReplaceTarget::NamedFile, Found::OldPicture, kFull, Outcome::Refused, "File too large"},
    {"NamedLinkFullDisk", ReplaceTarget::NamedFile, Found::LinkToFile, kFull, Outcome::Refused, "File too large"},
    {"NamedNewFullDisk", ReplaceTarget::NamedFile, Found::Nothing, kFull, Outcome::Refused, "File too large"},
    {"NamedFifo", ReplaceTarget::NamedFile, Found::Fifo, 0, Outcome::Refused, "a FIFO, not a regular file"},
    {"NamedReadOnlyFolder", ReplaceTarget::NamedFile, Found::ReadOnlyFolder, 0, Outcome::Refused,
     "cannot create: Permission denied"},
    {"NamedMissingFolder", ReplaceTarget::NamedFile, Found::MissingFolder, 0, Outcome::Refused,
     "cannot create: No such file or directory"},
    // -record:DIR's frames, names the program made up.
    {"FrameOld", ReplaceTarget::OwnName, Found::OldPicture, 0, Outcome::Written, ""},
    {"FramePlantedLink", ReplaceTarget::OwnName, Found::LinkToFile, 0, Outcome::Refused, "a symbolic link"},
    {"FramePlantedDanglingLink", ReplaceTarget::OwnName, Found::DanglingLink, 0, Outcome::Refused, "a symbolic link"},
    {"FrameFullDisk", ReplaceTarget::OwnName, Found::OldPicture, kFull, Outcome::Refused, "File too large"},
    {"FrameFifo", ReplaceTarget::OwnName, Found::Fifo, 0, Outcome::Refused, "a FIFO, not a regular file"},
    // F12's pictures, each under a name that nothing had.
    {"FreeNameNew", ReplaceTarget::FreeName, Found::Nothing, 0, Outcome::Written, ""},
    {"FreeNameTaken", ReplaceTarget::FreeName, Found::OldPicture, 0, Outcome::Refused, "File exists"},
    {"FreeNameDanglingLink", ReplaceTarget::FreeName, Found::DanglingLink, 0, Outcome::Refused, "File exists"},
    {"FreeNameFullDisk", ReplaceTarget::FreeName, Found::Nothing, kFull, Outcome::Refused, "File too large"},
};

INSTANTIATE_TEST_SUITE_P(, ScreenshotWrite, testing::ValuesIn(kHostileWriteCases), CaseName());

}  // namespace
