#include "flock/MetricsLog.h"

std::string MetricsLog::Open(const std::string&)
{
    return {};
}

std::string MetricsLog::Append(const std::string&)
{
    return {};
}

std::string MetricsLog::Close()
{
    return {};
}

std::string MetricsLog::Fail(const std::string& why)
{
    m_bFailed = true;
    return why;
}
