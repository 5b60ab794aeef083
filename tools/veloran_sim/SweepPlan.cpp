/*
 * Parses the texts of --sweep and --seeds and expands the results into a numbered list of runs.
 * ParseSweepAxis finds the weight by name, reads its values as a range or a list and checks them
 * against the weight's limits; ParseSeedList does the same job for seeds. PlanSweep then combines
 * the parsed axes and seeds with the base weights and does no checking of its own. The parsers
 * return an empty text on success and otherwise the line to show the user.
 */
#include "SweepPlan.h"

#include "config/StartupSettings.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace {

// The most runs one sweep may ask for: far more than a machine runs in a day
// at any useful size, and few enough that a typo in a count is refused.
constexpr long kMaxSweepValues = 10000;

// strtod would skip leading blanks and accept "inf" and "nan", so both are refused here. errno
// catches numbers outside the range of a double, and *pValue is written only on success.
bool ReadFloat(const std::string& text, float* pValue)
{
    if (text.empty() || std::isspace(static_cast<unsigned char>(text[0])))
        return false;
    char* pEnd = nullptr;
    errno = 0;
    const double d = std::strtod(text.c_str(), &pEnd);
    if (*pEnd != '\0' || errno != 0 || !std::isfinite(d))
        return false;
    *pValue = static_cast<float>(d);
    return true;
}

std::vector<std::string> Split(const std::string& text, char cSeparator)
{
    std::vector<std::string> parts;
    size_t nStart = 0;
    for (;;)
    {
        const size_t nAt = text.find(cSeparator, nStart);
        // For the last part nAt is npos, and substr cuts the oversized length at the end of the
        // text. Empty parts are kept: "1,,2" gives three, and the empty one is then refused as a
        // number.
        parts.push_back(text.substr(nStart, nAt - nStart));
        if (nAt == std::string::npos)
            return parts;
        nStart = nAt + 1;
    }
}

std::string RangeText(const SimWeight& weight)
{
    char szText[64];
    std::snprintf(szText, sizeof szText, "%g to %g", weight.fMin, weight.fMax);
    return szText;
}

std::string ReadRange(const std::string& text, const SimWeight& weight, std::vector<float>* pValues)
{
    const std::vector<std::string> parts = Split(text, ':');
    float fFrom = 0.0f;
    float fTo = 0.0f;
    char* pEnd = nullptr;
    const long nCount = parts.size() == 3 && !parts[2].empty() ? std::strtol(parts[2].c_str(), &pEnd, 10) : 0;
    if (parts.size() != 3 || !ReadFloat(parts[0], &fFrom) || !ReadFloat(parts[1], &fTo) || *pEnd != '\0' ||
        nCount < 2 || nCount > kMaxSweepValues)
        return "--sweep " + std::string(weight.szName) + "=" + text +
               ": not FROM:TO:COUNT (two numbers and a count from 2 to " + std::to_string(kMaxSweepValues) + ")";
    for (long i = 0; i < nCount; ++i)
    {
        // The share runs from 0 to 1, so both ends are included: 0:10:5 gives 0, 2.5, 5, 7.5 and
        // 10. The minimum count of 2 keeps the divisor above zero. FROM may be the larger end, as
        // 10:0:3 gives 10, 5 and 0.
        const double dShare = static_cast<double>(i) / static_cast<double>(nCount - 1);
        pValues->push_back(static_cast<float>(fFrom + (double(fTo) - double(fFrom)) * dShare));
    }
    return {};
}

std::string ReadList(const std::string& text, const SimWeight& weight, std::vector<float>* pValues)
{
    for (const std::string& part : Split(text, ','))
    {
        float fValue = 0.0f;
        if (!ReadFloat(part, &fValue))
            return "--sweep " + std::string(weight.szName) + "=" + text + ": '" + part + "' is not a number";
        pValues->push_back(fValue);
    }
    // The limit applies to one axis at a time, not to the number of runs that several axes
    // multiply to.
    if (pValues->size() > size_t(kMaxSweepValues))
        return "--sweep " + std::string(weight.szName) + ": more than " + std::to_string(kMaxSweepValues) + " values";
    return {};
}

}  // namespace

std::string ParseSweepAxis(const std::string& text, SweepAxis* pAxis)
{
    const size_t nEquals = text.find('=');
    if (nEquals == std::string::npos)
        return "--sweep " + text + ": not KEY=V1,V2,... or KEY=FROM:TO:COUNT";
    const std::string key = text.substr(0, nEquals);
    const SimWeight* pWeight = FindSimWeight(key);
    if (!pWeight)
    {
        std::string names;
        for (const SimWeight& weight : SimWeights())
            names += (names.empty() ? "" : ", ") + std::string(weight.szName);
        return "--sweep " + text + ": no weight " + key + " (the weights: " + names + ")";
    }
    const std::string values = text.substr(nEquals + 1);
    pAxis->nWeight = SimWeightIndex(*pWeight);
    // Both readers append to the list, so values left from an earlier parse have to go first.
    pAxis->values.clear();
    // A colon anywhere selects the range form, since no number in a list contains one.
    const std::string error = values.find(':') != std::string::npos ? ReadRange(values, *pWeight, &pAxis->values)
                                                                    : ReadList(values, *pWeight, &pAxis->values);
    if (!error.empty())
        return error;
    for (float fValue : pAxis->values)
    {
        // One value outside the limits refuses the whole axis: MaxSpeed=0,50 fails on 0 because
        // that weight starts at 1. Range values are checked after they have been spread out, just
        // like listed ones.
        if (!(fValue >= pWeight->fMin && fValue <= pWeight->fMax))
        {
            char szValue[32];
            std::snprintf(szValue, sizeof szValue, "%g", fValue);
            return "--sweep " + std::string(pWeight->szName) + ": " + szValue + " is outside the slider's range (" +
                   RangeText(*pWeight) + ")";
        }
    }
    return {};
}

std::string ParseSeedList(const std::string& text, std::vector<uint32_t>* pSeeds)
{
    // Without a dash, substr takes the whole text and the last seed equals the first, so "7" is a
    // list of one.
    const size_t nDash = text.find('-');
    const std::optional<uint32_t> nFirst = ReadSeedText(text.substr(0, nDash));
    const std::optional<uint32_t> nLast =
        nDash == std::string::npos ? nFirst : ReadSeedText(text.substr(nDash + 1));
    // B below A is ruled out before the subtraction, which would wrap around in unsigned
    // arithmetic. The difference is one less than the count, hence >=: 1-10000 passes with 9999,
    // while 0-10000 is refused.
    if (!nFirst || !nLast || *nLast < *nFirst || *nLast - *nFirst >= uint32_t(kMaxSweepValues))
        return "--seeds " + text + ": not N or A-B (whole numbers from 0 to 4294967295, A not above B, at most " +
               std::to_string(kMaxSweepValues) + " seeds)";
    pSeeds->clear();
    // The end is tested after the push, not in the loop's head. When B is 4294967295, a test for
    // nSeed <= B would hold forever, as the counter wraps to 0.
    for (uint32_t nSeed = *nFirst;; ++nSeed)
    {
        pSeeds->push_back(nSeed);
        if (nSeed == *nLast)
            return {};
    }
}

// The first axis varies slowest and the seeds fastest. With MaxSpeed 10,20, then GoalWeight 1,2
// and seeds 5,6 there are 8 runs: run 0 is 10, 1, seed 5; run 1 changes the seed, run 2 the goal
// weight, and run 4 the speed.
std::vector<SweepRunSpec> PlanSweep(const SimWeightValues& base, const std::vector<SweepAxis>& axes,
                                    const std::vector<uint32_t>& seeds)
{
    // Starting from the base alone means that no axes still give one combination. An axis without
    // values would leave none.
    std::vector<SimWeightValues> combinations = {base};
    for (const SweepAxis& axis : axes)
    {
        std::vector<SimWeightValues> next;
        for (const SimWeightValues& combination : combinations)
        {
            for (float fValue : axis.values)
            {
                next.push_back(combination);
                // Replaces just this axis's weight; the copy keeps the base values and the choices
                // of earlier axes.
                next.back()[axis.nWeight] = fValue;
            }
        }
        combinations = std::move(next);
    }
    std::vector<SweepRunSpec> runs;
    for (const SimWeightValues& combination : combinations)
    {
        // A run's number is the list's size before it is added, so it equals its index. An empty
        // seed list gives no runs, so the caller has to pass at least one seed.
        for (uint32_t nSeed : seeds)
            runs.push_back({static_cast<uint32_t>(runs.size()), nSeed, combination});
    }
    return runs;
}
