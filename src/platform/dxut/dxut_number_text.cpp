#include "platform/dxut/dxut_number_text.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace {

// strtol and strtof skip leading white space and take a '+', and strtof also
// reads hexadecimal, "inf" and "nan": only the plain decimal spelling of a
// number may reach them, so that "+5" or " 5" is refused like "5x".
size_t SkipDigits(const std::string& text, size_t nAt)
{
    while (nAt < text.size() && std::isdigit(static_cast<unsigned char>(text[nAt])))
        ++nAt;
    return nAt;
}

// An optional '-', then one digit or more.
bool IsDecimalInteger(const std::string& text)
{
    const size_t nDigits = text.rfind('-', 0) == 0 ? 1 : 0;
    const size_t nEnd = SkipDigits(text, nDigits);
    return nEnd > nDigits && nEnd == text.size();
}

// Digits with an optional fraction ("0.25", "2.", ".5"), then an optional
// exponent ("1e-3"); no sign in front.
bool IsDecimalFraction(const std::string& text)
{
    size_t nAt = SkipDigits(text, 0);
    size_t nDigits = nAt;
    if (nAt < text.size() && text[nAt] == '.')
    {
        const size_t nFraction = SkipDigits(text, nAt + 1);
        nDigits += nFraction - nAt - 1;
        nAt = nFraction;
    }
    if (nDigits == 0)
        return false;
    if (nAt < text.size() && (text[nAt] == 'e' || text[nAt] == 'E'))
    {
        ++nAt;
        if (nAt < text.size() && (text[nAt] == '-' || text[nAt] == '+'))
            ++nAt;
        const size_t nExponentEnd = SkipDigits(text, nAt);
        if (nExponentEnd == nAt)
            return false;
        nAt = nExponentEnd;
    }
    return nAt == text.size();
}

}  // namespace

bool ParseIntInRange(const std::string& text, long nMin, long nMax, int* pValue)
{
    if (!IsDecimalInteger(text))
        return false;
    errno = 0;
    const long nValue = std::strtol(text.c_str(), nullptr, 10);
    if (errno == ERANGE || nValue < nMin || nValue > nMax)
        return false;
    *pValue = static_cast<int>(nValue);
    return true;
}

bool ParsePositiveFloat(const std::string& text, float* pValue)
{
    if (!IsDecimalFraction(text))
        return false;
    const float fValue = std::strtof(text.c_str(), nullptr);
    if (!std::isfinite(fValue) || fValue <= 0.0f)
        return false;
    *pValue = fValue;
    return true;
}
