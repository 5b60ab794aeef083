#include "SimWeights.h"

#include "config/SettingsFile.h"
#include "flock/SteeringParams.h"
#include "platform/files/quoted_text.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <strings.h>

namespace {

// The program's panel table (src/app/Tunables.cpp) holds these ranges as
// slider positions and a scale; the sim may not depend on the program, so it
// keeps them here in the weights' units, and a test of the program's checks
// that both tables agree.
const SimWeight kSimWeightTable[kSimWeightCount] = {
    {"ViewDistance", &g_fViewDistance, &g_fViewDistanceSq, 0.0f, 1000.0f, 1},
    {"SeparationDistance", &g_fSeparationDistance, &g_fSeparationDistanceSq, 0.0f, 1000.0f, 1},
    {"SeparationWeight", &g_fSeparationWeight, nullptr, 0.0f, 10000.0f, 1},
    {"AlignmentWeight", &g_fAlignmentWeight, nullptr, 0.0f, 100.0f, 1},
    {"CohesionWeight", &g_fCohesionWeight, nullptr, 0.0f, 100.0f, 1},
    {"GoalWeight", &g_fGoalWeight, nullptr, 0.0f, 10.0f, 10},
    {"WanderWeight", &g_fWanderWeight, nullptr, 0.0f, 100.0f, 1},
    {"MaxSpeed", &g_fMaxSpeed, &g_fMaxSpeedSq, 1.0f, 100.0f, 1},
};

}  // namespace

std::span<const SimWeight> SimWeights()
{
    return kSimWeightTable;
}

const SimWeight* FindSimWeight(std::string_view name)
{
    for (const SimWeight& weight : kSimWeightTable)
    {
        if (name.size() == std::string_view(weight.szName).size() &&
            strncasecmp(name.data(), weight.szName, name.size()) == 0)
            return &weight;
    }
    return nullptr;
}

size_t SimWeightIndex(const SimWeight& weight)
{
    return static_cast<size_t>(&weight - kSimWeightTable);
}

SimWeightValues CurrentSimWeights()
{
    SimWeightValues values{};
    for (size_t i = 0; i < kSimWeightCount; ++i)
        values[i] = *kSimWeightTable[i].pfValue;
    return values;
}

void StoreSimWeights(const SimWeightValues& values)
{
    for (size_t i = 0; i < kSimWeightCount; ++i)
    {
        *kSimWeightTable[i].pfValue = values[i];
        if (kSimWeightTable[i].pfSquare)
            *kSimWeightTable[i].pfSquare = values[i] * values[i];
    }
}

namespace {

std::string UnitsText(double dUnits)
{
    char szText[32];
    std::snprintf(szText, sizeof szText, "%g", dUnits);
    return szText;
}

}  // namespace

SimWeightValues ReadSimWeights(const SettingsTable& file, std::vector<std::string>* pWarnings)
{
    SimWeightValues values = CurrentSimWeights();
    for (size_t i = 0; i < kSimWeightCount; ++i)
    {
        const SimWeight& weight = kSimWeightTable[i];
        const std::optional<std::string> text = file.GetText(weight.szName);
        if (!text)
            continue;
        char* pEnd = nullptr;
        const double dValue = std::strtod(text->c_str(), &pEnd);
        const bool bNumber = pEnd != text->c_str() && pEnd == text->c_str() + text->size() && !std::isnan(dValue);
        const double dSteps = bNumber ? dValue * weight.nScale : 0.0;
        const double dMinSteps = double(weight.fMin) * weight.nScale;
        const double dMaxSteps = double(weight.fMax) * weight.nScale;
        const long nSteps = std::lround(std::clamp(dSteps, dMinSteps, dMaxSteps));
        values[i] = static_cast<float>(nSteps) * (1.0f / static_cast<float>(weight.nScale));
        const std::string named = std::string(weight.szName) + " " + QuoteFileText(*text) + ": ";
        if (!bNumber)
            pWarnings->push_back(named + "not a number, read as " + UnitsText(values[i]));
        else if (dSteps < dMinSteps)
            pWarnings->push_back(named + "below " + UnitsText(weight.fMin) + ", set to it");
        else if (dSteps > dMaxSteps)
            pWarnings->push_back(named + "above " + UnitsText(weight.fMax) + ", set to it");
    }
    return values;
}
