#include "SweepRunner.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct ChildRun
{
    pid_t nPid;
    int nFile;  // the read end of the pipe the child writes its metrics text to
    size_t nRun;
};

struct RunOutput
{
    std::string text;
    bool bDone = false;
};

std::string WriteAll(int nFile, const std::string& text)
{
    size_t nWritten = 0;
    while (nWritten < text.size())
    {
        const ssize_t n = write(nFile, text.data() + nWritten, text.size() - nWritten);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return std::string("cannot write to the sweep's pipe: ") + std::strerror(errno);
        nWritten += static_cast<size_t>(n);
    }
    return {};
}

[[noreturn]] void RunChild(const SweepJob& job, const SweepRunSpec& run, int nFile, StopRequest stop)
{
    SimRunConfig config = job.config;
    config.bSummaries = false;
    if (!config.snapshotsDir.empty())
    {
        char szFolder[32];
        std::snprintf(szFolder, sizeof szFolder, "/run-%06u", run.nRun);
        config.snapshotsDir += szFolder;
    }
    const std::string error =
        RunFlock(config, run, [nFile](const std::string& text) { return WriteAll(nFile, text); }, stop);
    if (!error.empty())
        std::fprintf(stderr, "veloran-sim: run %u: %s\n", run.nRun, error.c_str());
    _exit(error.empty() ? 0 : 1);
}

std::string ExitText(size_t nRun, int nStatus)
{
    if (WIFEXITED(nStatus) && WEXITSTATUS(nStatus) == 0)
        return {};
    const std::string how = WIFSIGNALED(nStatus) ? std::string("was killed by signal ") + std::to_string(WTERMSIG(nStatus))
                                                 : "ended with exit status " + std::to_string(WEXITSTATUS(nStatus));
    return "run " + std::to_string(nRun) + " " + how;
}

// The metrics text of the runs in the order of their numbers: each run's
// header line once, before the first rows, then every complete row.
class OrderedRows
{
public:
    explicit OrderedRows(const MetricsSink& sink) : m_Sink(sink) {}

    std::string Put(const std::string& runText)
    {
        const size_t nHeaderEnd = runText.find('\n');
        const size_t nRowsEnd = runText.rfind('\n');
        if (nHeaderEnd == std::string::npos || !m_Sink)
            return {};
        std::string text;
        if (!m_bHeaderPut)
            text = runText.substr(0, nHeaderEnd + 1);
        m_bHeaderPut = true;
        text.append(runText, nHeaderEnd + 1, nRowsEnd - nHeaderEnd);
        return m_Sink(text);
    }

private:
    const MetricsSink& m_Sink;
    bool m_bHeaderPut = false;
};

class ProgressLine
{
public:
    ProgressLine(bool bShown, size_t nRuns) : m_bShown(bShown), m_nRuns(nRuns), m_bTerminal(isatty(2) != 0) {}

    void Show(size_t nDone)
    {
        if (!m_bShown)
            return;
        const double dElapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - m_Start).count();
        const double dLeft = nDone ? dElapsed / double(nDone) * double(m_nRuns - nDone) : 0.0;
        std::fprintf(stderr, "%sveloran-sim: %zu of %zu runs done, %.0f s elapsed, about %.0f s left%s",
                     m_bTerminal ? "\r" : "", nDone, m_nRuns, dElapsed, dLeft, m_bTerminal ? "" : "\n");
    }

    ~ProgressLine()
    {
        if (m_bShown && m_bTerminal)
            std::fputc('\n', stderr);
    }

private:
    bool m_bShown;
    size_t m_nRuns;
    bool m_bTerminal;
    std::chrono::steady_clock::time_point m_Start = std::chrono::steady_clock::now();
};

}  // namespace

std::string RunSweep(const SweepJob& job, const MetricsSink& sink, StopRequest stop)
{
    const size_t nRuns = job.runs.size();
    std::vector<RunOutput> outputs(nRuns);
    std::vector<ChildRun> active;
    OrderedRows rows(sink);
    ProgressLine progress(job.bProgress, nRuns);
    std::string failure;
    size_t nLaunched = 0;
    size_t nDone = 0;
    size_t nNextPut = 0;
    bool bStopping = false;
    progress.Show(0);
    for (;;)
    {
        while (!bStopping && nLaunched < nRuns && active.size() < size_t(job.nAtOnce))
        {
            const size_t nRun = job.bLastFirst ? nRuns - 1 - nLaunched : nLaunched;
            int pipeFiles[2];
            if (pipe(pipeFiles) != 0)
                return std::string("cannot make a pipe for a run: ") + std::strerror(errno);
            std::fflush(nullptr);
            const pid_t nPid = fork();
            if (nPid == 0)
            {
                close(pipeFiles[0]);
                for (const ChildRun& child : active)
                    close(child.nFile);
                RunChild(job, job.runs[nRun], pipeFiles[1], stop);
            }
            close(pipeFiles[1]);
            if (nPid < 0)
            {
                close(pipeFiles[0]);
                return std::string("cannot start a run: ") + std::strerror(errno);
            }
            active.push_back({nPid, pipeFiles[0], nRun});
            ++nLaunched;
        }
        if (active.empty())
            break;
        std::vector<pollfd> polls;
        for (const ChildRun& child : active)
            polls.push_back({child.nFile, POLLIN, 0});
        // A signal between the check and the wait would not wake poll: the
        // timeout bounds how late the stop is passed on.
        poll(polls.data(), polls.size(), 200);
        if (!bStopping && (stop.IsRequested() || !failure.empty()))
        {
            bStopping = true;
            for (const ChildRun& child : active)
                kill(child.nPid, SIGTERM);
        }
        for (size_t i = active.size(); i-- > 0;)
        {
            if (!(polls[i].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            char buffer[65536];
            const ssize_t n = read(active[i].nFile, buffer, sizeof buffer);
            if (n > 0)
            {
                outputs[active[i].nRun].text.append(buffer, size_t(n));
                continue;
            }
            if (n < 0 && errno == EINTR)
                continue;
            close(active[i].nFile);
            int nStatus = 0;
            while (waitpid(active[i].nPid, &nStatus, 0) < 0 && errno == EINTR)
            {
            }
            const std::string error = ExitText(active[i].nRun, nStatus);
            if (failure.empty())
                failure = error;
            outputs[active[i].nRun].bDone = true;
            active.erase(active.begin() + std::ptrdiff_t(i));
            progress.Show(++nDone);
        }
        for (; nNextPut < nRuns && outputs[nNextPut].bDone && failure.empty(); ++nNextPut)
        {
            failure = rows.Put(outputs[nNextPut].text);
            outputs[nNextPut].text = {};
        }
    }
    // A stop or a failure leaves runs unfinished: every complete row they
    // gave goes in, still in the runs' order.
    for (; nNextPut < nRuns; ++nNextPut)
    {
        const std::string error = rows.Put(outputs[nNextPut].text);
        if (failure.empty())
            failure = error;
    }
    return failure;
}
