#include "platform/dxut/dxut_number_text.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

bool ParseIntInRange(const std::string& text, long nMin, long nMax, int* pValue)
{
    if (text.empty())
        return false;
    char* pEnd = nullptr;
    errno = 0;
    const long nValue = std::strtol(text.c_str(), &pEnd, 10);
    if (*pEnd != '\0' || errno == ERANGE || nValue < nMin || nValue > nMax)
        return false;
    *pValue = static_cast<int>(nValue);
    return true;
}

bool ParsePositiveFloat(const std::string& text, float* pValue)
{
    if (text.empty())
        return false;
    char* pEnd = nullptr;
    const float fValue = std::strtof(text.c_str(), &pEnd);
    if (*pEnd != '\0' || !std::isfinite(fValue) || fValue <= 0.0f)
        return false;
    *pValue = fValue;
    return true;
}
