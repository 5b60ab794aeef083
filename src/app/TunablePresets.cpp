#include "app/TunablePresets.h"

#include "app/Tunables.h"
#include "config/SettingsFile.h"
#include "config/SettingsRewrite.h"

#include <algorithm>
#include <cmath>

namespace {

int SliderValueFor(const Tunable& tunable, double fValue)
{
    const double fUnits = std::isnan(fValue) ? 0.0 : fValue * tunable.nScale;
    return static_cast<int>(std::lround(std::clamp(fUnits, double(tunable.nMin), double(tunable.nMax))));
}

}  // namespace

void ApplyTunablePresets(const SettingsFile& file)
{
    for (const Tunable& tunable : kTunables)
    {
        if (const std::optional<double> fValue = file.GetNumber(tunable.szName))
            StoreSliderValue(tunable, SliderValueFor(tunable, *fValue));
    }
}

std::string SaveTunablePresets(const std::string& path)
{
    SettingsValues values;
    for (const Tunable& tunable : kTunables)
        values.emplace_back(tunable.szName, TunableText(tunable));
    return SaveSettingsValues(path, values);
}
