// The log of measures: the rows reach the new file as they are appended, the
// file takes the old one's place at Close, and a failure to open or to write
// is reported once, naming the file, leaving the old file as it was and no new
// file beside it.
#include "flock/MetricsLog.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class MetricsLogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char folder[] = "/tmp/veloran-metrics-log-XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        m_Folder = folder;
        m_Path = m_Folder + "/out.csv";
        std::ofstream(m_Path) << "old rows\n";
    }
    void TearDown() override { fs::remove_all(m_Folder); }

    static std::string Read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // The entries of the folder, sorted, space-separated.
    std::string Names() const
    {
        std::set<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(m_Folder))
            names.insert(entry.path().filename().string());
        std::string all;
        for (const std::string& name : names)
            all += name + " ";
        return all;
    }

    std::string m_Folder;
    std::string m_Path;
};

TEST_F(MetricsLogTest, RowsReachTheNewFileAsAppendedAndReplaceTheOldAtClose)
{
    MetricsLog log;
    ASSERT_EQ(log.Open(m_Path), "");
    ASSERT_EQ(log.Append("run,time\n"), "");
    ASSERT_EQ(log.Append("1,0.5\n"), "");
    EXPECT_EQ(Read(m_Path), "old rows\n") << "the old file stays until Close";
    std::string newName;
    for (const fs::directory_entry& entry : fs::directory_iterator(m_Folder))
        if (entry.path().filename() != "out.csv")
            newName = entry.path().string();
    ASSERT_FALSE(newName.empty()) << Names();
    EXPECT_EQ(Read(newName), "run,time\n1,0.5\n") << "a row is in the file once appended";

    ASSERT_EQ(log.Close(), "");
    EXPECT_EQ(Read(m_Path), "run,time\n1,0.5\n");
    EXPECT_EQ(Names(), "out.csv ");
}

// A child whose files may not grow past a few bytes, with SIGXFSZ ignored so
// a write past the limit fails with EFBIG as on a full disk: it writes the
// texts the log returned to stdout, which the limit does not reach (a pipe).
std::string InChildWithSmallFiles(const std::string& path, const std::string& rows)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return "no pipe";
    const pid_t pid = fork();
    if (pid == 0)
    {
        close(pipeEnds[0]);
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit = {16, 16};
        setrlimit(RLIMIT_FSIZE, &limit);
        MetricsLog log;
        std::string said = "open[" + log.Open(path) + "]";
        for (int i = 0; i < 3; ++i)
            said += " append[" + log.Append(rows) + "]";
        said += " close[" + log.Close() + "]";
        said += log.HasFailed() ? " failed" : " fine";
        (void)!write(pipeEnds[1], said.data(), said.size());
        _exit(0);
    }
    close(pipeEnds[1]);
    std::string said;
    char buffer[512];
    for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof(buffer))) > 0;)
        said.append(buffer, static_cast<size_t>(n));
    close(pipeEnds[0]);
    int nStatus = 0;
    waitpid(pid, &nStatus, 0);
    return said;
}

TEST_F(MetricsLogTest, AFailedWriteIsReportedOnceAndLeavesTheOldFile)
{
    const std::string said = InChildWithSmallFiles(m_Path, "0123456789abcdef,more than the limit\n");
    EXPECT_EQ(said.find("open[]"), 0u) << said;
    const size_t nFirst = said.find("append[" + m_Path + ".");
    ASSERT_NE(nFirst, std::string::npos) << "names the new file: " << said;
    EXPECT_NE(said.find("cannot write: File too large]", nFirst), std::string::npos) << said;
    EXPECT_NE(said.find("] append[] append[] close[] failed"), std::string::npos) << "reported once: " << said;
    EXPECT_EQ(Read(m_Path), "old rows\n");
    EXPECT_EQ(Names(), "out.csv ") << "the new file is removed";
}

// A file its mode makes read-only is not replaced: Open says so and every
// later call does nothing.
TEST_F(MetricsLogTest, AFileThatMayNotBeReplacedIsReportedOnceAndKept)
{
    fs::permissions(m_Path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    MetricsLog log;
    const std::string error = log.Open(m_Path);
    EXPECT_NE(error.find(m_Path + ": the file is read-only"), std::string::npos) << error;
    EXPECT_TRUE(log.HasFailed());
    EXPECT_EQ(log.Append("row\n"), "");
    EXPECT_EQ(log.Close(), "");
    EXPECT_EQ(Read(m_Path), "old rows\n");
    EXPECT_EQ(Names(), "out.csv ");
}

}  // namespace
