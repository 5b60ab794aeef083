#include "x_server.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sstream>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Bounds for a server that hangs; a busy machine starts and ends one in a
// fraction of these.
constexpr int kStartSeconds = 60;
constexpr int kStopSeconds = 10;

// The path of the executable found first on PATH; empty when none.
std::string FindOnPath(const std::string& name)
{
    const char* szPath = std::getenv("PATH");
    std::istringstream folders(szPath ? szPath : "");
    for (std::string folder; std::getline(folders, folder, ':');)
    {
        const std::string path = (folder.empty() ? "." : folder) + "/" + name;
        if (access(path.c_str(), X_OK) == 0)
            return path;
    }
    return {};
}

// An unnamed file for the server's output, read when it fails to start.
int OpenOutputFile()
{
    char szPath[] = "/tmp/veloran-x-server-XXXXXX";
    const int nFile = mkostemp(szPath, O_CLOEXEC);
    if (nFile >= 0)
        unlink(szPath);
    return nFile;
}

std::string ReadWhole(int nFile)
{
    std::string bytes;
    char buffer[4096];
    for (ssize_t nRead; (nRead = pread(nFile, buffer, sizeof(buffer), static_cast<off_t>(bytes.size()))) > 0;)
        bytes.append(buffer, static_cast<size_t>(nRead));
    return bytes;
}

// What the server writes to the pipe up to the end of its first line: the
// number of its display once it takes connections. Empty when it ends first
// or says nothing within the bound.
std::string ReadDisplayNumber(int nPipe)
{
    std::string number;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kStartSeconds);
    while (number.find('\n') == std::string::npos)
    {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd waiting = {nPipe, POLLIN, 0};
        const int nReady = left.count() > 0 ? poll(&waiting, 1, static_cast<int>(left.count())) : 0;
        if (nReady < 0 && errno == EINTR)
            continue;
        char buffer[32];
        const ssize_t nRead = nReady > 0 ? read(nPipe, buffer, sizeof(buffer)) : 0;
        if (nRead <= 0)
            return {};
        number.append(buffer, static_cast<size_t>(nRead));
    }
    number.resize(number.find('\n'));
    return number;
}

std::vector<char*> Pointers(std::vector<std::string>& words)
{
    std::vector<char*> pointers;
    for (std::string& word : words)
        pointers.push_back(word.data());
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace

XServer::XServer(const XServerOptions& options)
{
    Start(options);
}

void XServer::Start(const XServerOptions& options)
{
    const std::string program = FindOnPath("Xvfb");
    if (program.empty())
    {
        m_Failure = "Xvfb is not on the PATH";
        return;
    }
    int pipeEnds[2] = {-1, -1};
    const int nOutput = OpenOutputFile();
    const int nNull = open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (nOutput < 0 || nNull < 0 || pipe2(pipeEnds, O_CLOEXEC) != 0)
    {
        m_Failure = std::string("could not make the server's files: ") + std::strerror(errno);
        for (int nFile : {nOutput, nNull})
        {
            if (nFile >= 0)
                close(nFile);
        }
        return;
    }
    // Everything the child needs is made before the fork: between fork and
    // exec only async-signal-safe calls are allowed.
    std::vector<std::string> arguments = {program,
                                          "-displayfd",
                                          std::to_string(pipeEnds[1]),
                                          "-screen",
                                          "0",
                                          options.screen,
                                          "-fp",
                                          options.fontPath,
                                          "-ardelay",
                                          "100000",
                                          "-nolisten",
                                          "tcp"};
    const std::vector<char*> argv = Pointers(arguments);
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid == 0)
    {
        // The server ends with the test, even when the test is killed (with the
        // thread that started it, which for a test is its main thread).
        if (prctl(PR_SET_PDEATHSIG, SIGTERM) != 0 || getppid() != parent)
            _exit(126);
        if (fcntl(pipeEnds[1], F_SETFD, 0) != 0 || dup2(nNull, STDIN_FILENO) < 0 || dup2(nOutput, STDOUT_FILENO) < 0 ||
            dup2(nOutput, STDERR_FILENO) < 0)
            _exit(126);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(pipeEnds[1]);
    close(nNull);
    if (pid < 0)
        m_Failure = std::string("could not start Xvfb: ") + std::strerror(errno);
    else
        m_Pid = pid;
    const std::string number = pid > 0 ? ReadDisplayNumber(pipeEnds[0]) : std::string();
    close(pipeEnds[0]);
    if (!number.empty())
        m_Display = ":" + number;
    else if (pid > 0)
        m_Failure = "Xvfb told no display (it ended, or said nothing for " + std::to_string(kStartSeconds) +
                    " s); it wrote:\n" + ReadWhole(nOutput);
    close(nOutput);
}

void XServer::Kill()
{
    if (m_Pid == 0)
        return;
    kill(m_Pid, SIGKILL);
    waitpid(m_Pid, nullptr, 0);
    m_Pid = 0;
}

XServer::~XServer()
{
    if (m_Pid == 0)
        return;
    kill(m_Pid, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kStopSeconds);
    while (waitpid(m_Pid, nullptr, WNOHANG) == 0)
    {
        if (std::chrono::steady_clock::now() > deadline)
        {
            kill(m_Pid, SIGKILL);
            waitpid(m_Pid, nullptr, 0);
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

ChildRun XServer::Run(const std::string& command, const RunLimits& limits) const
{
    ChildCommand shell;
    shell.arguments = {"/bin/sh", "-c", command};
    shell.set = {"DISPLAY=" + m_Display};
    shell.unset = {"WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};
    return RunChild(shell, limits);
}

bool IsXvfbInstalled()
{
    return !FindOnPath("Xvfb").empty();
}

bool IsXvfbWithXdotoolInstalled()
{
    return IsXvfbInstalled() && !FindOnPath("xdotool").empty();
}

std::string ToldValue(const ChildRun& run, const std::string& name)
{
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);)
    {
        if (line.rfind(name + "=", 0) == 0)
            return line.substr(name.size() + 1);
    }
    return {};
}
