// Runs a program, or a call of this process, in a child process under limits
// and gathers how it ended: exit status or killing signal, what it wrote to
// stdout and stderr, its peak resident memory, the wall time and the CPU time. A call that a
// fault could make block forever (a read of a FIFO, a device) fails its test
// this way instead of stopping the whole suite.
#pragma once

#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

struct RunLimits
{
    long nAddressSpaceMiB = 0;  // RLIMIT_AS of the child (ulimit -v); 0 leaves it alone
    int nTimeoutSeconds = 120;  // the child is killed after this and the run counts as hung
    int nCpuSeconds = 0;        // RLIMIT_CPU of the child: SIGXCPU after this much CPU time; 0 leaves it alone
    // RLIMIT_FSIZE of the child, with SIGXFSZ ignored: a write past it fails
    // with EFBIG, as on a full disk; its stdout and stderr are files that it
    // limits too. 0 leaves it alone.
    long nFileSizeBytes = 0;
};

struct ChildRun
{
    int nExitStatus = -1;  // -1 when the child did not exit by itself
    int nSignal = 0;       // the signal that ended the child, 0 when it exited
    bool bTimedOut = false;
    long nMaxResidentKiB = 0;
    double dSeconds = 0.0;
    double dCpuSeconds = 0.0;  // user and system time of the child: unlike dSeconds, not stretched by a busy machine
    std::string out;
    std::string err;

    // A one-line account of how the run ended, then stderr, for failure messages.
    std::string Describe() const;
};

struct ChildCommand
{
    std::vector<std::string> arguments;  // the first is the program's path
    std::string folder;                  // the working folder; this process's own when empty
    std::vector<std::string> unset;      // names of environment variables the child goes without
    std::vector<std::string> set;        // NAME=VALUE entries the child gets in place of this process's
};

// A child process that has been started and runs until Wait.
class ChildProcess
{
public:
    ChildProcess(const ChildCommand& command, const RunLimits& limits);
    // The child calls call() and exits with what it returns.
    ChildProcess(const std::function<int()>& call, const RunLimits& limits);
    // A child never waited for is killed and reaped.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // 0 when the fork failed.
    pid_t Pid() const { return m_Pid; }
    // What the child has written to stdout and to stderr so far, while it runs.
    std::string OutputSoFar() const;
    std::string ErrorOutputSoFar() const;
    // Waits until the child ends, killing it when the time limit passes first.
    ChildRun Wait();

private:
    void Start(const std::function<void()>& inChild);

    RunLimits m_Limits;
    pid_t m_Pid = 0;
    int m_nOut = -1;
    int m_nErr = -1;
    double m_dStartSeconds = 0.0;
    std::string m_ForkError;
};

ChildRun RunChild(const ChildCommand& command, const RunLimits& limits = {});
ChildRun CallInChild(const std::function<int()>& call, const RunLimits& limits = {.nTimeoutSeconds = 10});
