#include "program_run.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string ReadWhole(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// Runs in the forked child: only async-signal-safe calls until exec.
[[noreturn]] void ExecChild(const std::string& folder, const std::vector<char*>& argv, long nAddressSpaceMiB)
{
    if (chdir(folder.c_str()) != 0)
        _exit(126);
    const int nOut = open("stdout.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int nErr = open("stderr.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (nOut < 0 || nErr < 0 || dup2(nOut, 1) < 0 || dup2(nErr, 2) < 0)
        _exit(126);
    if (nAddressSpaceMiB > 0)
    {
        const rlim_t nBytes = static_cast<rlim_t>(nAddressSpaceMiB) << 20;
        const rlimit limit = {nBytes, nBytes};
        if (setrlimit(RLIMIT_AS, &limit) != 0)
            _exit(126);
    }
    execv(argv[0], argv.data());
    _exit(127);
}

}  // namespace

std::string ProgramRun::Describe() const
{
    std::ostringstream text;
    if (bTimedOut)
        text << "hung (killed after the time limit)";
    else if (nSignal != 0)
        text << "killed by signal " << nSignal << " (" << strsignal(nSignal) << ")";
    else
        text << "exit status " << nExitStatus;
    text << " after " << dSeconds << " s, peak resident " << nMaxResidentKiB << " KiB\nstderr:\n" << err;
    return text.str();
}

ScratchFolder::ScratchFolder()
{
    static std::atomic<int> s_nFolders{0};
    m_Path = (fs::temp_directory_path()
              / ("veloran_hardening_" + std::to_string(getpid()) + "_" + std::to_string(++s_nFolders)))
                 .string();
    fs::remove_all(m_Path);
    fs::create_directories(m_Path);
    fs::copy(SourcePath("Data"), m_Path + "/Data", fs::copy_options::recursive);
    fs::copy_file(SourcePath("settings.ini"), m_Path + "/settings.ini");
}

ScratchFolder::~ScratchFolder()
{
    std::error_code error;
    fs::remove_all(m_Path, error);
}

void ScratchFolder::WriteFile(const std::string& relative, const std::string& bytes) const
{
    std::ofstream file(File(relative), std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!file)
        throw std::runtime_error("could not write " + File(relative));
}

std::string ScratchFolder::ReadFile(const std::string& relative) const
{
    return ReadWhole(File(relative));
}

std::string SourcePath(const std::string& relative)
{
    return std::string(VELORAN_SOURCE_DIR) + "/" + relative;
}

std::string ProgramPath()
{
    return VELORAN_PROGRAM_PATH;
}

ProgramRun RunProgram(const ScratchFolder& folder, const std::vector<std::string>& arguments,
                      const RunLimits& limits)
{
    return RunProgramAt(ProgramPath(), folder, arguments, limits);
}

ProgramRun RunProgramAt(const std::string& program, const ScratchFolder& folder,
                        const std::vector<std::string>& arguments, const RunLimits& limits)
{
    std::vector<std::string> words = {program, "-headless", "-noerrormsgboxes"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    // The child must never reach a display, whatever the test's environment.
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");

    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0)
        ExecChild(folder.Path(), argv, limits.nAddressSpaceMiB);

    ProgramRun run;
    if (pid < 0)
    {
        run.err = std::string("fork failed: ") + std::strerror(errno);
        return run;
    }
    const auto deadline = start + std::chrono::seconds(limits.nTimeoutSeconds);
    int nStatus = 0;
    rusage usage = {};
    for (;;)
    {
        const pid_t done = wait4(pid, &nStatus, WNOHANG, &usage);
        if (done == pid)
            break;
        if (std::chrono::steady_clock::now() > deadline && !run.bTimedOut)
        {
            run.bTimedOut = true;
            kill(pid, SIGKILL);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    run.dSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.nMaxResidentKiB = usage.ru_maxrss;
    if (WIFEXITED(nStatus))
        run.nExitStatus = WEXITSTATUS(nStatus);
    else if (WIFSIGNALED(nStatus))
        run.nSignal = WTERMSIG(nStatus);
    run.out = folder.ReadFile("stdout.txt");
    run.err = folder.ReadFile("stderr.txt");
    return run;
}

bool IsSanitizedBuild()
{
#if defined(__SANITIZE_ADDRESS__)
    return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return true;
#else
    return false;
#endif
#else
    return false;
#endif
}
