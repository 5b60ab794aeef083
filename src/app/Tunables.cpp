/*
 * Ties each steering global to its slider, its key and its range in one table, and converts
 * between the global's float and the slider's whole units. Each write made here goes through
 * Store, which keeps the square in step with the value. The text for settings.ini is made from
 * slider units, so it shows what the slider shows.
 */
#include "app/Tunables.h"

#include "app/WindowPlacement.h"
#include "config/StartupSettings.h"
#include "flock/SteeringParams.h"

#include <cstdio>

namespace {

// Range and scale belong together: the goal weight's 0 to 100 at scale 10 means 0 to 10 in the
// global, while its default is given in the global's own units.
const Tunable kTunableTable[] = {
    {IDC_VIEW_DISTANCE, L"View Distance: %i", "ViewDistance", &g_fViewDistance, &g_fViewDistanceSq,
     kDefaultViewDistance, 0, 1000, 1},
    {IDC_SEPARATION_DISTANCE, L"Separation Distance: %i", "SeparationDistance", &g_fSeparationDistance,
     &g_fSeparationDistanceSq, kDefaultSeparationDistance, 0, 1000, 1},
    {IDC_SEPARATION_WEIGHT, L"Separation weight: %i", "SeparationWeight", &g_fSeparationWeight, nullptr,
     kDefaultSeparationWeight, 0, 10000, 1},
    {IDC_ALIGNMENT_WEIGHT, L"Alignment weight: %i", "AlignmentWeight", &g_fAlignmentWeight, nullptr,
     kDefaultAlignmentWeight, 0, 100, 1},
    {IDC_COHESION_WEIGHT, L"Cohesion weight: %i", "CohesionWeight", &g_fCohesionWeight, nullptr, kDefaultCohesionWeight,
     0, 100, 1},
    {IDC_GOAL_WEIGHT, L"Goal weight: %i", "GoalWeight", &g_fGoalWeight, nullptr, kDefaultGoalWeight, 0, 100, 10},
    {IDC_WANDER_WEIGHT, L"Wander weight: %i", "WanderWeight", &g_fWanderWeight, nullptr, kDefaultWanderWeight, 0, 100,
     1},
    {IDC_MAX_SPEED, L"Max Speed: %i", "MaxSpeed", &g_fMaxSpeed, &g_fMaxSpeedSq, kDefaultMaxSpeed, 1, 100, 1},
};

}  // namespace

// The header's extern declaration makes this visible to other sources; a const object is otherwise
// local to its own.
const std::span<const Tunable> kTunables = kTunableTable;

// Null for an ID that is no slider of the table, such as a label's 201, so callers must check.
const Tunable* FindTunable(int nSliderId)
{
    for (const Tunable& tunable : kTunables)
    {
        if (tunable.nSliderId == nSliderId)
            return &tunable;
    }
    return nullptr;
}

// A goal weight of 0.75 is 7.5 units and gives 7.
int SliderValueOf(const Tunable& tunable)
{
    return static_cast<int>(*tunable.pfValue * static_cast<float>(tunable.nScale));
}

namespace {

void Store(const Tunable& tunable, float f)
{
    *tunable.pfValue = f;
    // Writing the value without this would leave the square of the old one behind.
    if (tunable.pfSquare)
        *tunable.pfSquare = f * f;
}

}  // namespace

void StoreSliderValue(const Tunable& tunable, int v)
{
    Store(tunable, static_cast<float>(v) * (1.0f / static_cast<float>(tunable.nScale)));
}

// Stores the defaults directly, without rounding them to a slider step.
void ResetTunables()
{
    for (const Tunable& tunable : kTunables)
        Store(tunable, tunable.fDefault);
}

std::string SliderValueText(const Tunable& tunable, int nSliderValue)
{
    char szText[32];
    // %g drops needless zeros: 7 at scale 10 gives "0.7", 10 gives "1". Its six digits are enough
    // for the table's largest value, 10000.
    std::snprintf(szText, sizeof szText, "%g", nSliderValue / static_cast<double>(tunable.nScale));
    return szText;
}

std::string TunableText(const Tunable& tunable)
{
    return SliderValueText(tunable, SliderValueOf(tunable));
}

std::vector<std::string_view> ProgramSettingsKeys()
{
    std::vector<std::string_view> keys(kStartupKeys.begin(), kStartupKeys.end());
    // These views point at the table's string literals, so they outlive the returned vector.
    for (const Tunable& tunable : kTunables)
        keys.push_back(tunable.szName);
    keys.insert(keys.end(), kWindowKeys.begin(), kWindowKeys.end());
    return keys;
}
