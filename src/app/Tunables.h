// The steering tunables that the panel's sliders set, and what each one
// is to the panel and to settings.ini: its slider and label, its key in the
// file, its default and the slider's range. The panel, the presets read at
// start and the save of the weights all go through this one table.
#pragma once

#include "platform/win32/win32_types.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

// The sliders' IDs.
enum TunableSliderId
{
    IDC_VIEW_DISTANCE = 200,
    IDC_SEPARATION_DISTANCE = 202,
    IDC_SEPARATION_WEIGHT = 204,
    IDC_ALIGNMENT_WEIGHT = 206,
    IDC_COHESION_WEIGHT = 208,
    IDC_GOAL_WEIGHT = 210,
    IDC_WANDER_WEIGHT = 214,
    IDC_MAX_SPEED = 216,
};

struct Tunable
{
    int nSliderId;               // the slider; its label is the static one ID above it
    const WCHAR* szLabelFormat;  // the label's text, filled with the slider's value
    const char* szName;          // the key in settings.ini: the global's name without its prefix
    float* pfValue;
    float* pfSquare;  // the stored square, kept with the value; null for a plain weight
    float fDefault;
    int nMin;  // the slider's range, in slider units
    int nMax;
    int nScale;  // slider units per unit of the tunable: 10 for the goal weight, shown in tenths
};

// In the order of the sliders, top to bottom.
extern const std::span<const Tunable> kTunables;

const Tunable* FindTunable(int nSliderId);

// The slider's value for the tunable as it stands, truncated toward zero.
int SliderValueOf(const Tunable& tunable);

// What the slider at v stores: v / nScale as a float, and its square.
void StoreSliderValue(const Tunable& tunable, int v);

// Every tunable and its square back to the built-in defaults.
void ResetTunables();

// A slider's value as settings.ini holds it: whole units, the goal weight in
// tenths ("0.7").
std::string SliderValueText(const Tunable& tunable, int nSliderValue);

// The tunable's value as settings.ini holds it.
std::string TunableText(const Tunable& tunable);

// Every key the program reads from settings.ini: the keys that make the flock,
// the tunables' in the sliders' order, then the window's.
std::vector<std::string_view> ProgramSettingsKeys();
