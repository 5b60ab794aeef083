// The settings file of this run and the values read from it: the file named
// with --settings, or else the first settings.ini of the working directory,
// the executable's folder, its two parents and share/veloran beside its bin
// folder; the command line's values stand in for the file's.
#pragma once

#include <string>

#include "config/StartupSettings.h"

class SettingsFile;

// Finds the run's settings file and loads it into *pFile. Returns the problem
// when there is none or it cannot be loaded, with a line naming every path
// tried, or the path and what is wrong with it.
SettingsProblem LoadRunSettingsFile(SettingsFile* pFile);

// The path the settings were loaded from, as it was opened (relative when found
// in the working directory); empty until a file has been found.
const std::string& RunSettingsPath();

// Reads the start-up values of the loaded file, the command line's in place of
// the file's. Returns the problem of the first bad one, with a line for every
// misspelled key and the path of the file read; none when the values are good.
// Good values with misspelled keys beside them put each hint on stderr.
SettingsProblem ReadRunStartupSettings(const SettingsFile& file, StartupSettings* pSettings);
