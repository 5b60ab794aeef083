// Replacing a file through a new file renamed over it: the new bytes arrive
// whole, and a write that fails part way (a full disk) or a process killed in
// the middle of it leaves the old file as it was, byte for byte.
#include "config/FileReplace.h"

#include "child_process.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const std::string kOld = "// the user's own words //\nNumAgents 2000\n";
// Larger than the file size limit the failing writes run under.
const std::string kNew = kOld + std::string(4096, '#') + "\nMaxSpeed 35\n";
constexpr rlim_t kFileSizeLimit = 1024;

class FileReplace : public testing::Test
{
protected:
    void SetUp() override
    {
        char szTemplate[] = "/tmp/veloran-replace-XXXXXX";
        ASSERT_NE(mkdtemp(szTemplate), nullptr);
        m_Folder = szTemplate;
        Write(Path("settings.ini"), kOld);
    }
    void TearDown() override { fs::remove_all(m_Folder); }

    std::string Path(const std::string& name) const { return (m_Folder / name).string(); }
    static void Write(const std::string& path, const std::string& bytes) { std::ofstream(path) << bytes; }
    static std::string Read(const std::string& path)
    {
        std::ostringstream bytes;
        bytes << std::ifstream(path).rdbuf();
        return bytes.str();
    }
    // Every name in the folder, so that a new file left behind shows.
    std::string Names() const
    {
        std::string names;
        for (const fs::directory_entry& entry : fs::directory_iterator(m_Folder))
            names += entry.path().filename().string() + " ";
        return names;
    }

    fs::path m_Folder;
};

TEST_F(FileReplace, PutsTheNewBytesInPlaceWithTheOldPermissions)
{
    ASSERT_EQ(chmod(Path("settings.ini").c_str(), 0640), 0);
    EXPECT_EQ(ReplaceFileContents(Path("settings.ini"), kNew), "");
    EXPECT_EQ(Read(Path("settings.ini")), kNew);
    struct stat entry = {};
    ASSERT_EQ(stat(Path("settings.ini").c_str(), &entry), 0);
    EXPECT_EQ(entry.st_mode & 07777, 0640u);
    EXPECT_EQ(Names(), "settings.ini ");
}

TEST_F(FileReplace, ALinkStaysALinkToTheReplacedFile)
{
    fs::rename(Path("settings.ini"), Path("kept.ini"));
    fs::create_symlink("kept.ini", Path("settings.ini"));
    EXPECT_EQ(ReplaceFileContents(Path("settings.ini"), kNew), "");
    EXPECT_TRUE(fs::is_symlink(Path("settings.ini")));
    EXPECT_EQ(Read(Path("kept.ini")), kNew);
}

// The write fails part way, as on a full disk, or the process dies in it.
TEST_F(FileReplace, AFailedWriteLeavesTheOldFileWhole)
{
    struct Case
    {
        const char* szName;
        bool bDiesInTheWrite;  // SIGXFSZ kills the process, as a crash would
    };
    for (const Case c : {Case{"full disk", false}, Case{"killed in the write", true}})
    {
        const std::string path = Path("settings.ini");
        const ChildRun run = CallInChild([&] {
            std::signal(SIGXFSZ, c.bDiesInTheWrite ? SIG_DFL : SIG_IGN);
            const rlimit limit = {kFileSizeLimit, kFileSizeLimit};
            setrlimit(RLIMIT_FSIZE, &limit);
            const std::string error = ReplaceFileContents(path, kNew);
            std::fputs(error.c_str(), stderr);
            return error.empty() ? 1 : 0;
        });
        EXPECT_EQ(Read(path), kOld) << c.szName;
        if (c.bDiesInTheWrite)
        {
            EXPECT_EQ(run.nSignal, SIGXFSZ) << c.szName << ": " << run.Describe();
            continue;
        }
        EXPECT_EQ(run.nExitStatus, 0) << c.szName << ": " << run.Describe();
        EXPECT_NE(run.err.find(path + "."), std::string::npos) << "names the new file: " << run.err;
        EXPECT_NE(run.err.find("File too large"), std::string::npos) << run.err;
        EXPECT_EQ(Names(), "settings.ini ") << c.szName << ": the new file is removed";
    }
}

// No file can be made beside a name that is already as long as a name can be.
TEST_F(FileReplace, NoRoomForTheNewFileLeavesTheOldOne)
{
    const std::string longName(NAME_MAX, 'n');
    fs::rename(Path("settings.ini"), Path(longName));
    const std::string error = ReplaceFileContents(Path(longName), kNew);
    EXPECT_NE(error.find(Path(longName) + ".XXXXXX: cannot create: File name too long"), std::string::npos) << error;
    EXPECT_EQ(Read(Path(longName)), kOld);
}

}  // namespace
