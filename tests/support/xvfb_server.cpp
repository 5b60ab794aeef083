#include "xvfb_server.h"

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace {

// The descriptor Xvfb writes its display's number to.
constexpr int kDisplayNumberFd = 3;
// Xvfb starts in well under a second; a busy machine may take far longer.
constexpr int kStartPatienceMilliseconds = 60000;
// The server lives as long as its test: it is ended by the destructor, never by this.
constexpr int kServerLifeSeconds = 3600;

// The line Xvfb writes once it takes connections; what came before the
// descriptor closed, or the wait ran out, otherwise.
std::string ReadDisplayLine(int nFile)
{
    std::string line;
    pollfd readable = {nFile, POLLIN, 0};
    while (line.find('\n') == std::string::npos && poll(&readable, 1, kStartPatienceMilliseconds) > 0)
    {
        char buffer[64];
        const ssize_t nRead = read(nFile, buffer, sizeof(buffer));
        if (nRead <= 0)
            break;
        line.append(buffer, static_cast<size_t>(nRead));
    }
    return line;
}

}  // namespace

XvfbServer::XvfbServer(int nWidth, int nHeight)
{
    int pipeFiles[2];
    if (pipe2(pipeFiles, O_CLOEXEC) != 0)
    {
        m_Error = "no pipe for Xvfb's display number";
        return;
    }
    const std::string screen = std::to_string(nWidth) + "x" + std::to_string(nHeight) + "x24";
    const std::string displayFd = std::to_string(kDisplayNumberFd);
    const int nWriteEnd = pipeFiles[1];
    m_pServer = std::make_unique<ChildProcess>(
        [&] {
            // dup2 leaves the copy open across exec; the same descriptor needs its flag cleared.
            const bool bReady = nWriteEnd == kDisplayNumberFd ? fcntl(nWriteEnd, F_SETFD, 0) == 0
                                                              : dup2(nWriteEnd, kDisplayNumberFd) >= 0;
            if (bReady)
                execlp("Xvfb", "Xvfb", "-displayfd", displayFd.c_str(), "-screen", "0", screen.c_str(), "-nolisten",
                       "tcp", static_cast<char*>(nullptr));
            return 127;
        },
        RunLimits{.nTimeoutSeconds = kServerLifeSeconds});
    close(pipeFiles[1]);
    const std::string line = ReadDisplayLine(pipeFiles[0]);
    close(pipeFiles[0]);
    const size_t nDigits = line.find_first_not_of("0123456789");
    if (nDigits == 0 || nDigits == std::string::npos || line[nDigits] != '\n')
        m_Error = "Xvfb told no display (\"" + line + "\"): " + m_pServer->ErrorOutputSoFar();
    else
        m_Display = ":" + line.substr(0, nDigits);
}

XvfbServer::~XvfbServer()
{
    if (!m_pServer || m_pServer->Pid() == 0)
        return;
    kill(m_pServer->Pid(), SIGTERM);
    m_pServer->Wait();
}

bool IsXvfbInstalled()
{
    return std::system("command -v Xvfb >/dev/null") == 0;
}
