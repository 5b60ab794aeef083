// The weights kept in settings.ini: each tunable under its own name
// ("SeparationWeight 500"), read at start and written back by "Save weights".
#pragma once

#include <string>
#include <vector>

class SettingsTable;

// Sets every tunable that the file names to its value there, rounded to its
// slider's step and clamped to the slider's range, as if the slider had been
// moved there; the others keep what they hold. A value that is not a number
// reads as strtod reads it ("abc" as 0, "12abc" as 12).
void ApplyTunablePresets(const SettingsTable& file);

// A value of the file that ApplyTunablePresets could not take as written.
struct TunablePresetProblem
{
    const char* szKey;  // the tunable's key
    std::string text;   // "CohesionWeight abc: not a number, read as 0"
};

// Every value of the file that is not a number or lies outside its slider's
// range, in the sliders' order, with what it was read as.
std::vector<TunablePresetProblem> TunablePresetProblems(const SettingsTable& file);

// Writes the current value of every tunable into the settings file at path,
// keeping its comments and every other key (SaveSettingsValues). An empty text
// on success; otherwise what failed, naming the file, which is as it was.
std::string SaveTunablePresets(const std::string& path);
