#include "xvfb_server.h"

#include <chrono>
#include <csignal>
#include <thread>
#include <unistd.h>

namespace {

constexpr const char* kXvfb = "/usr/bin/Xvfb";
// Long enough for a server start on a busy machine; the server's own start
// takes a few tenths of a second.
constexpr auto kStartLimit = std::chrono::seconds(30);

}  // namespace

XvfbServer::XvfbServer(const std::vector<std::string>& extraArguments)
{
    ChildCommand command;
    // -displayfd 1: the display's number, then a newline, on its stdout once
    // it takes connections.
    command.arguments = {kXvfb, "-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"};
    command.arguments.insert(command.arguments.end(), extraArguments.begin(), extraArguments.end());
    // Killed with the test at the latest.
    m_pServer = std::make_unique<ChildProcess>(command, RunLimits{.nTimeoutSeconds = 3600});
    const auto deadline = std::chrono::steady_clock::now() + kStartLimit;
    while (m_pServer->Pid() != 0 && std::chrono::steady_clock::now() < deadline)
    {
        const std::string out = m_pServer->OutputSoFar();
        const size_t nEnd = out.find('\n');
        if (nEnd != std::string::npos)
        {
            m_Display = ":" + out.substr(0, nEnd);
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    m_Failure = "Xvfb told no display: " + m_pServer->ErrorOutputSoFar();
}

XvfbServer::~XvfbServer() = default;

bool XvfbServer::IsInstalled()
{
    return access(kXvfb, X_OK) == 0;
}

void XvfbServer::Kill()
{
    if (m_pServer->Pid() != 0)
        kill(m_pServer->Pid(), SIGKILL);
    m_pServer->Wait();
}
