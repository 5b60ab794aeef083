#include "probe_runner.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& path)
{
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// One folder per test process, removed when the process ends.
class TemporaryFolder
{
public:
    TemporaryFolder() : m_Path(fs::temp_directory_path() / ("dxut_probe_" + std::to_string(getpid())))
    {
        fs::create_directories(m_Path);
    }
    ~TemporaryFolder()
    {
        std::error_code error;
        fs::remove_all(m_Path, error);
    }
    const fs::path& Path() const { return m_Path; }

private:
    fs::path m_Path;
};

} // namespace

std::string TemporaryPath(const std::string& name)
{
    static TemporaryFolder s_Folder;
    static int s_nRun = 0;
    return (s_Folder.Path() / (std::to_string(++s_nRun) + "_" + name)).string();
}

ProbeRun RunCommand(const std::string& command)
{
    const std::string outPath = TemporaryPath("out.txt");
    const std::string errPath = TemporaryPath("err.txt");
    const int nStatus = std::system((command + " >" + outPath + " 2>" + errPath).c_str());

    ProbeRun run;
    run.nExitStatus = WIFEXITED(nStatus) ? WEXITSTATUS(nStatus) : -1;
    run.out = ReadFile(outPath);
    run.err = ReadFile(errPath);
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);)
        run.lines.push_back(line);
    return run;
}

ProbeRun RunProbe(const std::string& environment, const std::string& arguments)
{
    return RunCommand("env " + environment + " " DXUT_PROBE_PATH " " + arguments);
}

int FindLine(const ProbeRun& run, const std::string& start, int nFrom)
{
    for (int i = nFrom; i < static_cast<int>(run.lines.size()); ++i) {
        if (run.lines[i].rfind(start, 0) == 0)
            return i;
    }
    return -1;
}

int CountLines(const ProbeRun& run, const std::string& start)
{
    int nCount = 0;
    for (const std::string& line : run.lines)
        nCount += line.rfind(start, 0) == 0;
    return nCount;
}
