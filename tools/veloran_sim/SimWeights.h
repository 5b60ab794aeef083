// The eight weights a run sets and a sweep varies, by the names settings.ini
// gives them, in the order a metrics row writes them, with the range of the
// panel's slider for each in the weight's own units.
#pragma once

#include <array>
#include <span>
#include <string_view>

struct SimWeight
{
    const char* szName;
    float* pfValue;
    float* pfSquare;  // the square the step reads, where it reads one
    float fMin;
    float fMax;
};

constexpr size_t kSimWeightCount = 8;
using SimWeightValues = std::array<float, kSimWeightCount>;

std::span<const SimWeight> SimWeights();

// The weight of that name, whatever its letters' case; null for no weight.
const SimWeight* FindSimWeight(std::string_view name);
size_t SimWeightIndex(const SimWeight& weight);

SimWeightValues CurrentSimWeights();
void StoreSimWeights(const SimWeightValues& values);
