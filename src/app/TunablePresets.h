// The weights kept in settings.ini: each tunable under its own name
// ("SeparationWeight 500"), read at start and written back by "Save weights".
#pragma once

#include <string>

class SettingsFile;

// Sets every tunable that the file names to its value there, rounded to its
// slider's step and clamped to the slider's range, as if the slider had been
// moved there; the others keep what they hold. A value that is not a number
// reads as 0.
void ApplyTunablePresets(const SettingsFile& file);

// Writes the current value of every tunable into the settings file at path,
// keeping its comments and every other key (SaveSettingsValues). An empty text
// on success; otherwise what failed, naming the file, which is as it was.
std::string SaveTunablePresets(const std::string& path);
