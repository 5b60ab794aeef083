// The reader of whole regular files, given every kind of entry a name can
// stand for. Each read runs in a child process under a time limit: a reader
// that waited on a FIFO or a device would fail here instead of hanging.
#include "platform/files/regular_file.h"

#include "child_process.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// The expected reasons below spell this number out as "larger than 16 bytes", so they change with
// it.
constexpr size_t kLimit = 16;

struct ReadOutcome
{
    bool bHung = false;
    FileReadError error = FileReadError::None;
    std::string reason;
    std::string contents;
};

// Reads in a child, which reports the error as its exit status and the reason
// and the contents on stderr, one line apart.
ReadOutcome ReadInChild(const std::string& path, size_t nMaxBytes = kLimit)
{
    const ChildRun call = CallInChild([&] {
        // Starts filled, so that a refused read which left the string untouched would show: the
        // refusals below expect empty contents.
        std::string contents = "left over";
        const FileReadStatus status = ReadRegularFile(path, nMaxBytes, &contents);
        std::fprintf(stderr, "%s\n%s", status.reason.c_str(), contents.c_str());
        return static_cast<int>(status.error);
    });
    ReadOutcome outcome;
    outcome.bHung = call.bTimedOut;
    outcome.error = static_cast<FileReadError>(call.nExitStatus);
    // The first line break ends the reason and the rest is contents, which may hold breaks of
    // their own. For "\nNumAgents 4\n" the reason is empty and the contents are "NumAgents 4\n".
    // Output with no break at all counts as a reason without contents.
    const size_t nLineEnd = call.err.find('\n');
    outcome.reason = call.err.substr(0, nLineEnd);
    outcome.contents = nLineEnd == std::string::npos ? "" : call.err.substr(nLineEnd + 1);
    return outcome;
}

// Gives each test a folder of its own and owns the two descriptors that have to stay open while
// the child reads: the stalled FIFO writer and the listening socket.
class RegularFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // An array and not a pointer to a literal, since mkdtemp writes the final name over the X
        // letters.
        char szTemplate[] = "/tmp/veloran-regular-file-XXXXXX";
        ASSERT_NE(mkdtemp(szTemplate), nullptr);
        m_Directory = szTemplate;
    }

    void TearDown() override
    {
        // -1 marks a descriptor that was never opened, so a test without a FIFO or a socket closes
        // nothing.
        if (m_nFifoWriter >= 0)
            close(m_nFifoWriter);
        if (m_nSocket >= 0)
            close(m_nSocket);
        std::filesystem::remove_all(m_Directory);
    }

    std::string Path(const char* szName) const { return (m_Directory / szName).string(); }

    std::string Write(const char* szName, const std::string& bytes) const
    {
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before its path is handed to a reader.
        std::ofstream(Path(szName), std::ios::binary) << bytes;
        return Path(szName);
    }

    std::string Fifo(const char* szName) const
    {
        EXPECT_EQ(mkfifo(Path(szName).c_str(), 0600), 0);
        return Path(szName);
    }

    // A FIFO with a writer that never writes: a reader that got past open would
    // wait in read for ever.
    std::string FifoWithStalledWriter(const char* szName)
    {
        const std::string path = Fifo(szName);
        // Linux opens a FIFO for reading and writing without waiting for a partner; a non-blocking
        // open for writing alone would fail here, as nobody reads yet.
        m_nFifoWriter = open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        EXPECT_GE(m_nFifoWriter, 0);
        return path;
    }

    std::string Socket(const char* szName)
    {
        sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        const std::string path = Path(szName);
        // sun_path is a short fixed array, so the folder's path has to stay short enough to fit
        // with its closing zero.
        EXPECT_LT(path.size(), sizeof(address.sun_path));
        // copy adds no terminator; the zeroed address supplies it.
        path.copy(address.sun_path, sizeof(address.sun_path) - 1);
        m_nSocket = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // bind is what creates the entry in the folder.
        EXPECT_EQ(bind(m_nSocket, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
        EXPECT_EQ(listen(m_nSocket, 1), 0);
        return path;
    }

    // The target is stored as given and need not exist. A relative one is resolved from the link's
    // own folder, so Link("e", "a") leads to the "a" beside it.
    std::string Link(const char* szName, const char* szTarget) const
    {
        std::filesystem::create_symlink(szTarget, Path(szName));
        return Path(szName);
    }

    // Two links, each naming the other.
    std::string LinkLoop(const char* szName, const char* szOther) const
    {
        Link(szOther, szName);
        return Link(szName, szOther);
    }

    std::filesystem::path m_Directory;
    int m_nFifoWriter = -1;
    int m_nSocket = -1;
};

TEST_F(RegularFile, ReadsRegularFilesAndRefusesEverythingElseAtOnce)
{
    struct Case
    {
        const char* szName;
        std::string path;
        FileReadError error;
        std::string reason;
        std::string contents;
    };
    const std::string limitText(kLimit, 'x');
    // The rows create their entries while the array is built, so all of them exist before the
    // first read. Each entry needs a name of its own: a second mkfifo or link under a used name
    // would fail. The limit is inclusive: 16 bytes are read, 17 are refused with no contents.
    const Case cases[] = {
        {"regular file", Write("a", "NumAgents 4\n"), FileReadError::None, "", "NumAgents 4\n"},
        {"empty file", Write("b", ""), FileReadError::None, "", ""},
        {"file of the limit", Write("c", limitText), FileReadError::None, "", limitText},
        {"one byte over the limit", Write("d", limitText + "x"), FileReadError::TooLarge,
         "larger than 16 bytes, not read", ""},
        {"link to a regular file", Link("e", "a"), FileReadError::None, "", "NumAgents 4\n"},
        {"missing", Path("absent"), FileReadError::Missing, "cannot open: No such file or directory", ""},
        {"dangling link", Link("f", "absent"), FileReadError::Missing, "cannot open: No such file or directory", ""},
        {"directory", m_Directory.string(), FileReadError::NotRegular, "a directory, not a regular file", ""},
        {"FIFO without a writer", Fifo("g"), FileReadError::NotRegular, "a FIFO, not a regular file", ""},
        {"FIFO whose writer stalls", FifoWithStalledWriter("h"), FileReadError::NotRegular,
         "a FIFO, not a regular file", ""},
        {"/dev/null", "/dev/null", FileReadError::NotRegular, "a character device, not a regular file", ""},
        {"/dev/zero", "/dev/zero", FileReadError::NotRegular, "a character device, not a regular file", ""},
        {"link to /dev/zero", Link("i", "/dev/zero"), FileReadError::NotRegular,
         "a character device, not a regular file", ""},
        {"socket", Socket("j"), FileReadError::NotRegular, "a socket, not a regular file", ""},
        {"link to itself", Link("k", "k"), FileReadError::NotRegular, "a loop of symbolic links, not a regular file",
         ""},
        {"two links to each other", LinkLoop("l", "m"), FileReadError::NotRegular,
         "a loop of symbolic links, not a regular file", ""},
    };
    for (const Case& c : cases)
    {
        const ReadOutcome outcome = ReadInChild(c.path);
        // Stops here on a timeout, since a child that was cut off has no exit status or output
        // worth comparing.
        ASSERT_FALSE(outcome.bHung) << c.szName << ": the read did not end";
        EXPECT_EQ(outcome.error, c.error) << c.szName;
        EXPECT_EQ(outcome.reason, c.reason) << c.szName;
        EXPECT_EQ(outcome.contents, c.contents) << c.szName;
    }
}

TEST_F(RegularFile, RefusesABlockDevice)
{
    const std::string path = Path("block");
    // Making a device node needs privileges, so an ordinary run skips the test instead of failing
    // it.
    if (mknod(path.c_str(), S_IFBLK | 0600, makedev(7, 0)) != 0)
        GTEST_SKIP() << "only root makes device nodes";
    const ReadOutcome outcome = ReadInChild(path);
    ASSERT_FALSE(outcome.bHung);
    EXPECT_EQ(outcome.error, FileReadError::NotRegular);
    EXPECT_EQ(outcome.reason, "a block device, not a regular file");
}

TEST_F(RegularFile, ReadsAFileWhoseReportedSizeIsZero)
{
    // Files under /proc report a size of 0 and still hold text: the size is a
    // hint for the buffer, never the amount read.
    const ReadOutcome outcome = ReadInChild("/proc/self/status", 1 << 20);
    ASSERT_FALSE(outcome.bHung);
    EXPECT_EQ(outcome.error, FileReadError::None) << outcome.reason;
    // rfind from position 0 can match at the start alone, so this asks whether the text begins
    // with "Name:".
    EXPECT_EQ(outcome.contents.rfind("Name:", 0), 0u) << outcome.contents;
    // VmRSS stands on a later line, so finding it shows that the read went on past the beginning.
    EXPECT_NE(outcome.contents.find("\nVmRSS:"), std::string::npos);
}

TEST_F(RegularFile, RefusesAFileLargerThanTheLimitWhateverItsReportedSize)
{
    // /proc/self/status reports 0 bytes but holds far more than 16.
    const ReadOutcome outcome = ReadInChild("/proc/self/status");
    ASSERT_FALSE(outcome.bHung);
    // The reported size of 0 would pass a comparison with the limit, so the refusal has to come
    // from counting the bytes that arrive.
    EXPECT_EQ(outcome.error, FileReadError::TooLarge);
    EXPECT_EQ(outcome.reason, "larger than 16 bytes, not read");
    // The 16 bytes that would have fitted are not handed over either.
    EXPECT_EQ(outcome.contents, "");
}

}  // namespace
