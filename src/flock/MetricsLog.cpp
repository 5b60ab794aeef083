#include "flock/MetricsLog.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

std::string MetricsLog::Open(const std::string& path)
{
    if (m_bFailed)
        return {};
    std::string error = m_File.Begin(path, ReplaceRules{});
    return error.empty() ? error : Fail(error);
}

std::string MetricsLog::Append(const std::string& text)
{
    if (m_bFailed || !m_File.IsBegun())
        return {};
    // Straight to the descriptor, with no buffer of our own: once written the
    // bytes are the kernel's, and a run cut short keeps them.
    size_t nDone = 0;
    while (nDone < text.size())
    {
        const ssize_t nWritten = write(m_File.Descriptor(), text.data() + nDone, text.size() - nDone);
        if (nWritten < 0 && errno == EINTR)
            continue;
        if (nWritten <= 0)
        {
            const int nError = nWritten < 0 ? errno : ENOSPC;
            return Fail(m_File.NewPath() + ": cannot write: " + std::strerror(nError));
        }
        nDone += static_cast<size_t>(nWritten);
    }
    return {};
}

std::string MetricsLog::Close()
{
    if (m_bFailed || !m_File.IsBegun())
        return {};
    std::string error = m_File.Commit();
    return error.empty() ? error : Fail(error);
}

std::string MetricsLog::Fail(const std::string& why)
{
    m_bFailed = true;
    m_File.Abandon();
    return why;
}
