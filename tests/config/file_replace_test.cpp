// Replacing a file through a new file renamed over it: the new bytes arrive
// whole, and a write that fails part way (a full disk) or a process killed in
// the middle of it leaves the old file as it was, byte for byte.
#include "platform/files/file_replace.h"

#include "child_process.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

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
    // Every name in the folder in order, so that a new file left behind shows.
    std::string Names() const
    {
        std::set<std::string> sorted;
        for (const fs::directory_entry& entry : fs::directory_iterator(m_Folder))
            sorted.insert(entry.path().filename().string());
        std::string names;
        for (const std::string& name : sorted)
            names += name + " ";
        return names;
    }

    fs::path m_Folder;
};

struct stat StatOf(const std::string& path)
{
    struct stat entry = {};
    EXPECT_EQ(lstat(path.c_str(), &entry), 0) << path;
    return entry;
}

// Sets the entry's time of change nSeconds back, a link's own when it is one.
void AgeBy(const std::string& path, time_t nSeconds)
{
    const time_t then = time(nullptr) - nSeconds;
    const timespec times[2] = {{then, 0}, {then, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

TEST_F(FileReplace, PutsTheNewBytesInPlaceWithTheOldModeOwnerAndGroup)
{
    struct Case
    {
        const char* szName;
        mode_t mode;
        uid_t owner;  // -1: this user's
        gid_t group;
    };
    const uid_t kMine = static_cast<uid_t>(-1);
    const Case cases[] = {
        {"private", 0600, kMine, kMine},       {"group may read", 0640, kMine, kMine},
        {"all may write", 0666, kMine, kMine}, {"set-user-ID kept", 04755, kMine, kMine},
        {"another user's", 0644, 1234, 5678},  {"set-user-ID of another user's", 04750, 1234, 5678},
    };
    for (const Case& c : cases)
    {
        const std::string path = Path("settings.ini");
        Write(path, kOld);
        if (c.owner != kMine)
        {
            if (geteuid() != 0)
                continue;  // only root gives a file to another user
            ASSERT_EQ(chown(path.c_str(), c.owner, c.group), 0) << c.szName;
        }
        ASSERT_EQ(chmod(path.c_str(), c.mode), 0) << c.szName;
        const struct stat before = StatOf(path);

        EXPECT_EQ(ReplaceFileContents(path, kNew), "") << c.szName;
        EXPECT_EQ(Read(path), kNew) << c.szName;
        const struct stat after = StatOf(path);
        EXPECT_NE(after.st_ino, before.st_ino) << c.szName << ": a new file took the old one's place";
        EXPECT_EQ(after.st_mode & 07777, c.mode) << c.szName;
        EXPECT_EQ(after.st_uid, before.st_uid) << c.szName;
        EXPECT_EQ(after.st_gid, before.st_gid) << c.szName;
        EXPECT_EQ(Names(), "settings.ini ") << c.szName;
    }
}

// A new file would make a read-only file writable, and part a file from its
// other names; the old file is left as it was, with nothing beside it.
TEST_F(FileReplace, RefusesAReadOnlyFileAndOneOfSeveralNames)
{
    struct Case
    {
        const char* szName;
        mode_t mode;
        const char* szHardLink;  // a second name of the file, when not null
        const char* szRefusal;   // after the path of the file
    };
    const Case cases[] = {
        {"read-only for all", 0444, nullptr, ": the file is read-only (mode 0444)"},
        {"read-only for its owner alone", 0400, nullptr, ": the file is read-only (mode 0400)"},
        {"two names", 0644, "copy.ini",
         ": the file has 2 hard links, and a new file in its place would part it from the others"},
    };
    for (const Case& c : cases)
    {
        const std::string path = Path("settings.ini");
        Write(path, kOld);
        ASSERT_EQ(chmod(path.c_str(), c.mode), 0) << c.szName;
        if (c.szHardLink)
        {
            ASSERT_EQ(link(path.c_str(), Path(c.szHardLink).c_str()), 0) << c.szName;
        }
        const struct stat before = StatOf(path);

        EXPECT_EQ(ReplaceFileContents(path, kNew), path + c.szRefusal) << c.szName;
        const struct stat after = StatOf(path);
        EXPECT_EQ(Read(path), kOld) << c.szName;
        EXPECT_EQ(after.st_ino, before.st_ino) << c.szName;
        EXPECT_EQ(after.st_mode, before.st_mode) << c.szName;
        EXPECT_EQ(Names(), c.szHardLink ? std::string(c.szHardLink) + " settings.ini " : "settings.ini ") << c.szName;
        if (c.szHardLink)
            fs::remove(Path(c.szHardLink));
    }
}

// The link stays, and the file it names is the one judged.
TEST_F(FileReplace, RefusesAReadOnlyFileThroughALink)
{
    fs::rename(Path("settings.ini"), Path("kept.ini"));
    fs::create_symlink("kept.ini", Path("settings.ini"));
    ASSERT_EQ(chmod(Path("kept.ini").c_str(), 0444), 0);
    const std::string error = ReplaceFileContents(Path("settings.ini"), kNew);
    EXPECT_NE(error.find("kept.ini: the file is read-only (mode 0444)"), std::string::npos) << error;
    EXPECT_EQ(Read(Path("kept.ini")), kOld);
    EXPECT_TRUE(fs::is_symlink(Path("settings.ini")));
}

TEST_F(FileReplace, TheCheckSeesTheWholeNewFileAndMayRefuseIt)
{
    std::string seenName;
    std::string seenBytes;
    const NewFileCheck refuse = [&](const std::string& newPath) {
        seenName = newPath;
        seenBytes = Read(newPath);
        return std::string("refused");
    };
    ReplaceRules rules;
    rules.check = refuse;
    const std::string error = ReplaceFileContents(Path("settings.ini"), kNew, rules);
    EXPECT_EQ(error, "refused");
    EXPECT_EQ(seenBytes, kNew);
    EXPECT_EQ(seenName.rfind(Path("settings.ini.saving-"), 0), 0u) << seenName;
    EXPECT_EQ(Read(Path("settings.ini")), kOld);
    EXPECT_EQ(Names(), "settings.ini ") << "the refused file is removed";
}

// Only what an interrupted replace of this file left goes: named by the
// pattern, a file of this user's with one name, untouched for a while. A file
// of the user's own, whatever its name, stays.
TEST_F(FileReplace, RemovesOnlyTheStaleNewFilesOfAnInterruptedReplace)
{
    constexpr time_t kLongAgo = 2 * 60;
    struct Entry
    {
        const char* szName;
        void (*pMake)(const std::string& path, const std::string& folder);
        bool bStale;  // set back in time
        bool bRemoved;
    };
    const auto file = [](const std::string& path, const std::string&) { Write(path, kOld); };
    const auto folder = [](const std::string& path, const std::string&) { fs::create_directory(path); };
    const auto linkToUsersFile = [](const std::string& path, const std::string& folder) {
        fs::create_symlink(folder + "/users.ini", path);
    };
    const auto secondName = [](const std::string& path, const std::string& folder) {
        Write(path, kOld);
        ASSERT_EQ(link(path.c_str(), (folder + "/users-copy.ini").c_str()), 0);
    };
    const auto anotherUsers = [](const std::string& path, const std::string&) {
        Write(path, kOld);
        ASSERT_EQ(chown(path.c_str(), 1234, 5678), 0);
    };
    std::vector<Entry> entries = {
        {"settings.ini.saving-k3XhQ2", file, true, true},
        {"settings.ini.saving-000000", file, true, true},
        {"settings.ini.saving-Fresh1", file, false, false},
        {"settings.ini.backup", file, true, false},
        {"settings.ini.k3XhQ2", file, true, false},
        {"settings.ini.saving-abc", file, true, false},
        {"settings.ini.saving-k3XhQ2x", file, true, false},
        {"settings.ini.saving-k3XhQ2.txt", file, true, false},
        {"settings.ini.saving-k3_hQ2", file, true, false},
        {"other.ini.saving-k3XhQ2", file, true, false},
        {"settings.ini.saving-Folder", folder, true, false},
        {"settings.ini.saving-Link01", linkToUsersFile, true, false},
        {"settings.ini.saving-Hard01", secondName, true, false},
    };
    if (geteuid() == 0)
        entries.push_back({"settings.ini.saving-Other1", anotherUsers, true, false});
    // The user's file has not changed for long either.
    Write(Path("users.ini"), kOld);
    AgeBy(Path("users.ini"), kLongAgo);
    for (const Entry& entry : entries)
    {
        entry.pMake(Path(entry.szName), m_Folder.string());
        if (entry.bStale)
            AgeBy(Path(entry.szName), kLongAgo);
    }

    EXPECT_EQ(ReplaceFileContents(Path("settings.ini"), kNew), "");
    for (const Entry& entry : entries)
        EXPECT_NE(fs::exists(fs::symlink_status(Path(entry.szName))), entry.bRemoved) << entry.szName;
    EXPECT_EQ(Read(Path("users.ini")), kOld);
    EXPECT_EQ(Read(Path("users-copy.ini")), kOld);
    EXPECT_EQ(Read(Path("settings.ini")), kNew);
}

// A process killed while it writes leaves its new file; once that is stale
// the next replace clears it away.
TEST_F(FileReplace, TheNewFileOfAKilledReplaceGoesAtTheNextOne)
{
    const std::string path = Path("settings.ini");
    const ChildRun run = CallInChild([&] {
        std::signal(SIGXFSZ, SIG_DFL);
        const rlimit limit = {kFileSizeLimit, kFileSizeLimit};
        setrlimit(RLIMIT_FSIZE, &limit);
        ReplaceFileContents(path, kNew);
        return 0;
    });
    ASSERT_EQ(run.nSignal, SIGXFSZ) << run.Describe();
    std::vector<std::string> leftOver;
    for (const fs::directory_entry& entry : fs::directory_iterator(m_Folder))
    {
        if (entry.path().filename() != "settings.ini")
            leftOver.push_back(entry.path().string());
    }
    ASSERT_EQ(leftOver.size(), 1u) << Names();
    AgeBy(leftOver.front(), 2 * 60);

    EXPECT_EQ(ReplaceFileContents(path, kNew), "");
    EXPECT_EQ(Names(), "settings.ini ");
    EXPECT_EQ(Read(path), kNew);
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
    EXPECT_NE(error.find(Path(longName) + ".saving-XXXXXX: cannot create: File name too long"), std::string::npos)
        << error;
    EXPECT_EQ(Read(Path(longName)), kOld);
}

// Under the rules for a file found by a search, a file of another user's is
// never replaced, nor one reached through another user's link, wherever in a
// chain of links that link lies: as root too, for whom a planted link would
// otherwise rewrite any file. Only root can give files to another user.
TEST_F(FileReplace, OwnFilesOnlyRefusesWhatAnotherUserOwns)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only root can make another user's file and link";
    constexpr uid_t kOther = 1234;
    struct Case
    {
        const char* szName;
        bool bTargetOthers;
        std::vector<bool> linksOthers;  // the links from settings.ini to the target, in order
        const char* szRefusal;          // empty when the file is replaced
    };
    const Case cases[] = {
        {"this user's own file", false, {}, ""},
        {"this user's own link to their file", false, {false, false}, ""},
        {"another user's file", true, {}, "the file belongs to user (1234)"},
        {"this user's link to another user's file", true, {false}, "the file belongs to user (1234)"},
        {"another user's link to this user's file", false, {true}, "the symbolic link belongs to user (1234)"},
        {"another user's link in the middle", false, {false, true, false}, "the symbolic link belongs to user (1234)"},
    };
    for (const Case& c : cases)
    {
        fs::remove_all(m_Folder);
        fs::create_directory(m_Folder);
        Write(Path("target.ini"), kOld);
        if (c.bTargetOthers)
        {
            ASSERT_EQ(chown(Path("target.ini").c_str(), kOther, kOther), 0);
        }
        std::string next = "target.ini";
        for (size_t i = c.linksOthers.size(); i-- > 0;)
        {
            const std::string name = i == 0 ? "settings.ini" : "link" + std::to_string(i) + ".ini";
            fs::create_symlink(next, Path(name));
            if (c.linksOthers[i])
            {
                ASSERT_EQ(lchown(Path(name).c_str(), kOther, kOther), 0);
            }
            next = name;
        }
        const std::string path = Path(c.linksOthers.empty() ? "target.ini" : "settings.ini");
        const std::string names = Names();
        ReplaceRules rules;
        rules.bOwnFilesOnly = true;

        const std::string error = ReplaceFileContents(path, kNew, rules);
        EXPECT_EQ(MayReplaceFile(path, rules), *c.szRefusal == '\0') << c.szName;
        EXPECT_EQ(Names(), names) << c.szName << ": every link stays, nothing is left beside";
        if (*c.szRefusal == '\0')
        {
            EXPECT_EQ(error, "") << c.szName;
            EXPECT_EQ(Read(Path("target.ini")), kNew) << c.szName;
            continue;
        }
        EXPECT_NE(error.find(c.szRefusal), std::string::npos) << c.szName << ": " << error;
        EXPECT_NE(error.find("another user's file is not replaced"), std::string::npos) << c.szName << ": " << error;
        EXPECT_EQ(Read(Path("target.ini")), kOld) << c.szName;
    }
}

}  // namespace
