/*
 * Runs shell commands and the probe through RunChild, searches their captured output by line
 * prefix, and hands out file paths in a temporary folder of this process.
 */
#include "probe_runner.h"

#include <filesystem>
#include <sstream>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// One folder per test process, removed when the process ends.
class TemporaryFolder
{
public:
    // The process ID keeps test programs running at the same time out of each other's folders.
    TemporaryFolder() : m_Path(fs::temp_directory_path() / ("dxut_probe_" + std::to_string(getpid())))
    {
        fs::create_directories(m_Path);
    }
    ~TemporaryFolder()
    {
        // With an error code remove_all reports failure without a filesystem exception, which
        // would end the program if it left a destructor.
        std::error_code error;
        fs::remove_all(m_Path, error);
    }
    const fs::path& Path() const { return m_Path; }

private:
    fs::path m_Path;
};

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

}  // namespace

std::string TemporaryPath(const std::string& name)
{
    // Made at the first call and destroyed at normal exit; the rising number keeps repeated names
    // apart, as in 1_a.png and 2_a.png.
    static TemporaryFolder s_Folder;
    static int s_nRun = 0;
    return (s_Folder.Path() / (std::to_string(++s_nRun) + "_" + name)).string();
}

ChildRun RunCommand(const std::string& command)
{
    ChildCommand shell;
    shell.arguments = {"/bin/sh", "-c", command};
    return RunChild(shell);
}

ChildRun RunProbe(const std::string& environment, const std::string& arguments)
{
    // The shell splits both strings into words, so callers quote values that contain spaces.
    return RunCommand("env " + environment + " " DXUT_PROBE_PATH " " + arguments);
}

int FindLine(const ChildRun& run, const std::string& start, int nFrom)
{
    const std::vector<std::string> lines = Lines(run.out);
    for (int i = nFrom; i < static_cast<int>(lines.size()); ++i)
    {
        // Searching backwards from position 0 can match only there, making this a prefix test.
        if (lines[i].rfind(start, 0) == 0)
            return i;
    }
    return -1;
}

int CountLines(const ChildRun& run, const std::string& start)
{
    int nCount = 0;
    for (const std::string& line : Lines(run.out))
        nCount += line.rfind(start, 0) == 0;
    return nCount;
}
