/*
 * Prints each value to stdout as one key=value line, the overload for its type choosing the
 * format.
 */
#include "probe_report.h"

#include <cstdio>

void Report(const char* szKey, int nValue)
{
    std::printf("%s=%d\n", szKey, nValue);
}

void Report(const char* szKey, long nValue)
{
    std::printf("%s=%ld\n", szKey, nValue);
}

void Report(const char* szKey, bool bValue)
{
    std::printf("%s=%d\n", szKey, bValue ? 1 : 0);
}

void Report(const char* szKey, uint32_t nValue)
{
    std::printf("%s=%u\n", szKey, nValue);
}

void Report(const char* szKey, float fValue)
{
    std::printf("%s=%.9g\n", szKey, static_cast<double>(fValue));
}

void Report(const char* szKey, const D3DXVECTOR3& v)
{
    std::printf("%s=%.9g,%.9g,%.9g\n", szKey, static_cast<double>(v.x), static_cast<double>(v.y),
                static_cast<double>(v.z));
}

void Report(const char* szKey, const char* szValue)
{
    // The text is written unescaped, so a caller whose text may hold line breaks must replace them
    // first to keep one line.
    std::printf("%s=%s\n", szKey, szValue);
}
