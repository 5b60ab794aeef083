/*
 * Forks a child whose stderr goes to a temporary file, polls until it ends or the deadline passes,
 * then reads the file back and deletes it.
 */
#include "call_in_child.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

ChildCall CallInChild(const std::function<int()>& call, int nTimeoutSeconds)
{
    char szErrPath[] = "/tmp/veloran-child-stderr-XXXXXX";
    const int nErr = mkstemp(szErrPath);
    if (nErr < 0)
        std::abort();
    // Text still buffered at the fork would be copied into the child and end up in its captured
    // output.
    std::fflush(stderr);
    const pid_t pid = fork();
    if (pid < 0)
        std::abort();
    if (pid == 0)
    {
        dup2(nErr, STDERR_FILENO);
        const int nResult = call();
        std::fflush(stderr);
        // Skips the exit handlers and static destructors inherited from the parent.
        _exit(nResult);
    }
    close(nErr);

    ChildCall outcome;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(nTimeoutSeconds);
    int nStatus = 0;
    while (waitpid(pid, &nStatus, WNOHANG) != pid)
    {
        // The flag limits the kill to one; the loop goes on so that waitpid still reaps the child.
        if (!outcome.bHung && std::chrono::steady_clock::now() > deadline)
        {
            outcome.bHung = true;
            kill(pid, SIGKILL);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (WIFEXITED(nStatus))
        outcome.nExitStatus = WEXITSTATUS(nStatus);
    std::stringstream err;
    err << std::ifstream(szErrPath).rdbuf();
    outcome.err = err.str();
    unlink(szErrPath);
    return outcome;
}
