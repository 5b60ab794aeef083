#include "SimWeights.h"

#include "flock/SteeringParams.h"

#include <strings.h>

namespace {

// The program's panel table (src/app/Tunables.cpp) holds these ranges as
// slider positions and a scale; the sim may not depend on the program, so it
// keeps them here in the weights' units, and a test of the program's checks
// that both tables agree.
const SimWeight kSimWeightTable[kSimWeightCount] = {
    {"ViewDistance", &g_fViewDistance, &g_fViewDistanceSq, 0.0f, 1000.0f},
    {"SeparationDistance", &g_fSeparationDistance, &g_fSeparationDistanceSq, 0.0f, 1000.0f},
    {"SeparationWeight", &g_fSeparationWeight, nullptr, 0.0f, 10000.0f},
    {"AlignmentWeight", &g_fAlignmentWeight, nullptr, 0.0f, 100.0f},
    {"CohesionWeight", &g_fCohesionWeight, nullptr, 0.0f, 100.0f},
    {"GoalWeight", &g_fGoalWeight, nullptr, 0.0f, 10.0f},
    {"WanderWeight", &g_fWanderWeight, nullptr, 0.0f, 100.0f},
    {"MaxSpeed", &g_fMaxSpeed, &g_fMaxSpeedSq, 1.0f, 100.0f},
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
