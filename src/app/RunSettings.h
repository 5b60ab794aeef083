// The settings files of this run and the values read from them: the file named
// with --settings, or else the first settings.ini of the working directory,
// the executable's folder, its two parents and share/veloran beside its bin
// folder, and last the sources of a program run from its build tree
// (ExecutableSearchRoots), then the user's own settings.ini over it unless the
// found file is the run's own (see RunSettingsSavePath); the command line's
// values stand in for the files'.
#pragma once

#include <string>
#include <vector>

#include "config/StartupSettings.h"

class SettingsFile;
class SettingsTable;

// Finds the run's settings file and loads it into *pFile, then the user's file
// when it is to be read, its keys in place of the found file's. Returns the
// problem when there is none or one cannot be loaded, with a line naming every
// path tried, or the path and what is wrong with it.
SettingsProblem LoadRunSettingsFile(SettingsFile* pFile);

// The path the settings were loaded from, as it was opened (relative when found
// in the working directory); empty until a file has been found.
const std::string& RunSettingsPath();

// The user's settings file read over the found one; empty when none was.
const std::string& RunUserSettingsPath();

// Where "Save weights" writes: the found file when it is the run's own (named
// with --settings, or a settings.ini of the working directory that this user
// may write), otherwise the user's settings file, which is read over the found
// one; the found file too when there is no folder for the user's files.
const std::string& RunSettingsSavePath();

// A "PATH: found GroupSzie; did you mean GroupSize?" line for every misspelled
// key of the files read, the found file's first.
std::vector<std::string> RunSettingsHints();

// What the run's settings deserve a word about without stopping it, for the
// note after the start and after "Restart flock": RunSettingsHints, then a
// "PATH: CohesionWeight abc: not a number, read as 0" line for every weight of
// the loaded table that is not a number or lies outside its slider's range,
// named with the file that gave it.
std::vector<std::string> RunSettingsWarnings(const SettingsTable& file);

// Reads the start-up values of the loaded files, the command line's in place of
// the files'. Returns the problem of the first bad one, with a line for every
// misspelled key and the path of the file the bad value came from; none when
// the values are good.
// Good values with misspelled keys beside them put each hint on stderr.
SettingsProblem ReadRunStartupSettings(const SettingsFile& file, StartupSettings* pSettings);
