/*
 * Carries the tunables between a settings file and the globals the sliders set. Applying and
 * checking both go through ReadPresetValue, so a warning names the same value that was stored.
 * Saving goes the other way and writes each tunable as its slider would show it.
 */
#include "app/TunablePresets.h"

#include "app/Tunables.h"
#include "config/SettingsFile.h"
#include "config/SettingsRewrite.h"
#include "platform/files/quoted_text.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

struct PresetValue
{
    int nSliderValue;
    std::string problem;  // empty when the value was taken as written, but for the slider's step
};

// Works in slider units. GoalWeight 0.74 has scale 10 and gives 7.4 units, rounded to 7 without a
// problem; GoalWeight 12 gives 120, is held at 100 and reported as "above 10, set to it".
PresetValue ReadPresetValue(const Tunable& tunable, const std::string& text)
{
    char* pEnd = nullptr;
    const double fValue = std::strtod(text.c_str(), &pEnd);
    // NaN would pass through the clamp, and lround has no defined result for it.
    const double fUnits = std::isnan(fValue) ? 0.0 : fValue * tunable.nScale;
    // Clamped before rounding, so that 1e300 or infinity still fits an int.
    const int nValue = static_cast<int>(std::lround(std::clamp(fUnits, double(tunable.nMin), double(tunable.nMax))));
    // The number must start the text and reach its very end: an empty text or "12abc" fails. The
    // value used is still clamped, so MaxSpeed abc is "read as 1", the least its slider allows.
    const bool bNumber = pEnd != text.c_str() && pEnd == text.c_str() + text.size() && !std::isnan(fValue);
    if (!bNumber)
        return {nValue, "not a number, read as " + SliderValueText(tunable, nValue)};
    // Compares the unrounded units: 100.4 on a slider that ends at 100 is reported, though it
    // would round to 100.
    if (fUnits < tunable.nMin)
        return {nValue, "below " + SliderValueText(tunable, tunable.nMin) + ", set to it"};
    if (fUnits > tunable.nMax)
        return {nValue, "above " + SliderValueText(tunable, tunable.nMax) + ", set to it"};
    return {nValue, {}};
}

}  // namespace

void ApplyTunablePresets(const SettingsTable& file)
{
    for (const Tunable& tunable : kTunables)
    {
        if (const std::optional<std::string> text = file.GetText(tunable.szName))
            StoreSliderValue(tunable, ReadPresetValue(tunable, *text).nSliderValue);
    }
}

// Reads the texts afresh and stores nothing, so it does not matter whether ApplyTunablePresets ran
// before.
std::vector<TunablePresetProblem> TunablePresetProblems(const SettingsTable& file)
{
    std::vector<TunablePresetProblem> problems;
    for (const Tunable& tunable : kTunables)
    {
        const std::optional<std::string> text = file.GetText(tunable.szName);
        if (!text)
            continue;
        const PresetValue value = ReadPresetValue(tunable, *text);
        if (!value.problem.empty())
            problems.push_back(
                {tunable.szName, std::string(tunable.szName) + " " + QuoteFileText(*text) + ": " + value.problem});
    }
    return problems;
}

std::string SaveTunablePresets(const std::string& path)
{
    SettingsValues values;
    for (const Tunable& tunable : kTunables)
        values.emplace_back(tunable.szName, TunableText(tunable));
    return SaveSettingsValues(path, values);
}
