/*
 * Runs a command or a function in a forked child, under limits on time, memory, CPU and file size,
 * and reports how it ended. Both constructors hand their work to Start, which sends the child's
 * output to unnamed files and leaves either a process id or the reason why there is none. Output
 * can be read while the child runs; Wait collects the child once and fills in the result. A
 * nonzero m_Pid means a child still to be collected, which the destructor kills if nobody waited
 * for it.
 */
#include "child_process.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

// The steady clock, so that a change of the system's time cannot move a deadline.
double NowSeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// An unnamed file for one of the child's output streams.
int OpenOutputFile()
{
    char szPath[] = "/tmp/veloran-child-output-XXXXXX";
    // Close-on-exec keeps this descriptor out of the program started; the copies that dup2 makes
    // on stdout and stderr do not carry the flag and stay open.
    const int nFile = mkostemp(szPath, O_CLOEXEC);
    if (nFile >= 0)
        unlink(szPath);
    return nFile;
}

// Reads at explicit offsets: the child shares the file's offset and keeps
// appending while it runs.
std::string ReadWhole(int nFile)
{
    std::string bytes;
    if (nFile < 0)
        return bytes;
    char buffer[4096];
    for (ssize_t nRead; (nRead = pread(nFile, buffer, sizeof(buffer), static_cast<off_t>(bytes.size()))) > 0;)
        bytes.append(buffer, static_cast<size_t>(nRead));
    return bytes;
}

std::string NameOf(const std::string& entry)
{
    return entry.substr(0, entry.find('='));
}

// This process's environment without the named variables and without those
// set, then the set ones.
std::vector<std::string> ChildEnvironment(const std::vector<std::string>& names, const std::vector<std::string>& set)
{
    std::vector<std::string> environment;
    for (char** ppEntry = environ; *ppEntry; ++ppEntry)
    {
        const std::string entry = *ppEntry;
        const std::string name = NameOf(entry);
        const bool bSet = std::any_of(set.begin(), set.end(), [&](const std::string& e) { return NameOf(e) == name; });
        if (!bSet && std::find(names.begin(), names.end(), name) == names.end())
            environment.push_back(entry);
    }
    // Added without looking at names, so a variable both unset and set ends up set.
    environment.insert(environment.end(), set.begin(), set.end());
    return environment;
}

// The pointers lead into words, which must outlive them unchanged. The closing null is what execve
// needs to find the end.
std::vector<char*> Pointers(std::vector<std::string>& words)
{
    std::vector<char*> pointers;
    for (std::string& word : words)
        pointers.push_back(word.data());
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace

std::string ChildRun::Describe() const
{
    std::ostringstream text;
    // Asked first, because a child killed for its time also carries the signal that killed it.
    if (bTimedOut)
        text << "hung (killed after the time limit)";
    else if (nSignal != 0)
        text << "killed by signal " << nSignal << " (" << strsignal(nSignal) << ")";
    else
        text << "exit status " << nExitStatus;
    text << " after " << dSeconds << " s (" << dCpuSeconds << " s of CPU), peak resident " << nMaxResidentKiB
         << " KiB\nstderr:\n"
         << err;
    return text.str();
}

ChildProcess::ChildProcess(const ChildCommand& command, const RunLimits& limits) : m_Limits(limits)
{
    // Everything the child needs is made before the fork: between fork and
    // exec only async-signal-safe calls are allowed.
    std::vector<std::string> arguments = command.arguments;
    std::vector<std::string> environment = ChildEnvironment(command.unset, command.set);
    const std::vector<char*> argv = Pointers(arguments);
    const std::vector<char*> envp = Pointers(environment);
    const char* szFolder = command.folder.empty() ? nullptr : command.folder.c_str();
    Start([&] {
        if (szFolder && chdir(szFolder) != 0)
            _exit(126);
        // Does no search of PATH, so argv[0] must be a path, and a relative one is looked up from
        // the new folder. It returns only on failure, hence the _exit after it.
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    });
}

ChildProcess::ChildProcess(const std::function<int()>& call, const RunLimits& limits) : m_Limits(limits)
{
    Start([&] {
        const int nResult = call();
        // _exit does not write out stdio's buffers, so without these the output of call() could be
        // lost.
        std::fflush(stdout);
        std::fflush(stderr);
        _exit(nResult);
    });
}

void ChildProcess::Start(const std::function<void()>& inChild)
{
    m_nOut = OpenOutputFile();
    m_nErr = OpenOutputFile();
    // Text still buffered at the fork would be copied into the child and turn up in its output as
    // well.
    std::fflush(stdout);
    std::fflush(stderr);
    m_dStartSeconds = NowSeconds();
    const pid_t pid = m_nOut < 0 || m_nErr < 0 ? -1 : fork();
    if (pid == 0)
    {
        if (dup2(m_nOut, STDOUT_FILENO) < 0 || dup2(m_nErr, STDERR_FILENO) < 0)
            _exit(126);
        if (m_Limits.nAddressSpaceMiB > 0)
        {
            const rlim_t nBytes = static_cast<rlim_t>(m_Limits.nAddressSpaceMiB) << 20;
            const rlimit limit = {nBytes, nBytes};
            if (setrlimit(RLIMIT_AS, &limit) != 0)
                _exit(126);
        }
        if (m_Limits.nCpuSeconds > 0)
        {
            const rlim_t nSeconds = static_cast<rlim_t>(m_Limits.nCpuSeconds);
            // At the soft limit the child gets SIGXCPU; the hard limit a second later kills it if
            // it carries on.
            const rlimit limit = {nSeconds, nSeconds + 1};
            if (setrlimit(RLIMIT_CPU, &limit) != 0)
                _exit(126);
        }
        if (m_Limits.nFileSizeBytes > 0)
        {
            const rlim_t nBytes = static_cast<rlim_t>(m_Limits.nFileSizeBytes);
            const rlimit limit = {nBytes, nBytes};
            // With the signal ignored, which lasts through exec, a write past the limit fails with
            // an error instead of killing the child.
            if (signal(SIGXFSZ, SIG_IGN) == SIG_ERR || setrlimit(RLIMIT_FSIZE, &limit) != 0)
                _exit(126);
        }
        inChild();
        _exit(127);
    }
    if (pid < 0)
        m_ForkError = std::string("could not start the child: ") + std::strerror(errno);
    else
        m_Pid = pid;
}

ChildProcess::~ChildProcess()
{
    // Zero must not reach kill, where it means the caller's whole process group.
    if (m_Pid != 0)
    {
        kill(m_Pid, SIGKILL);
        waitpid(m_Pid, nullptr, 0);
    }
    for (int nFile : {m_nOut, m_nErr})
    {
        if (nFile >= 0)
            close(nFile);
    }
}

std::string ChildProcess::OutputSoFar() const
{
    return ReadWhole(m_nOut);
}

std::string ChildProcess::ErrorOutputSoFar() const
{
    return ReadWhole(m_nErr);
}

ChildRun ChildProcess::Wait()
{
    ChildRun run;
    if (m_Pid == 0)
    {
        run.err = m_ForkError;
        return run;
    }
    const double dDeadline = m_dStartSeconds + m_Limits.nTimeoutSeconds;
    int nStatus = 0;
    rusage usage = {};
    // Polls every 2 ms. After the kill the loop goes on until the child is collected, and
    // bTimedOut keeps the kill from being repeated.
    while (wait4(m_Pid, &nStatus, WNOHANG, &usage) != m_Pid)
    {
        if (!run.bTimedOut && NowSeconds() > dDeadline)
        {
            run.bTimedOut = true;
            kill(m_Pid, SIGKILL);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // The system may give the number to another process from here on, so the destructor must not
    // kill it.
    m_Pid = 0;
    run.dSeconds = NowSeconds() - m_dStartSeconds;
    run.nMaxResidentKiB = usage.ru_maxrss;
    run.dCpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                      static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
    if (WIFEXITED(nStatus))
        run.nExitStatus = WEXITSTATUS(nStatus);
    else if (WIFSIGNALED(nStatus))
        run.nSignal = WTERMSIG(nStatus);
    run.out = ReadWhole(m_nOut);
    run.err = ReadWhole(m_nErr);
    return run;
}

ChildRun RunChild(const ChildCommand& command, const RunLimits& limits)
{
    // The temporary lives until Wait's result is made, then its destructor closes the output
    // files.
    return ChildProcess(command, limits).Wait();
}

ChildRun CallInChild(const std::function<int()>& call, const RunLimits& limits)
{
    return ChildProcess(call, limits).Wait();
}
