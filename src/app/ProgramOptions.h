// The program's own command-line options, in the Linux style beside the
// framework's single-dash ones: --help and --version, the settings file to
// read, values that stand in for the file's, and following the flock from the
// start. The whole command line is
// checked before the settings are read or the flock is built, so a mistyped
// option costs no wait and shows no box.
#pragma once

#include "app/NamedPresets.h"
#include "config/StartupSettings.h"

#include <cstdint>
#include <string>
#include <vector>

struct ProgramOptions
{
    std::string settingsPath;  // empty: settings.ini, searched for
    std::string presetName;    // the named preset loaded after the files' weights; none when empty
    PresetRead preset;         // its weights, read when the command line is checked
    StartupOverrides overrides;
    bool bHelp = false;
    bool bVersion = false;
    bool bFollow = false;        // --follow: the camera follows the flock from the start
    std::string metricsPath;     // --metrics: the flock's measures written there as CSV; none when empty
    uint32_t nMetricsEvery = 1;  // --metrics-every: a row every this many frames
};

// The options of this run, read by ReadProgramCommandLine.
extern ProgramOptions g_ProgramOptions;

// Takes the program's options out of arguments into *pOptions and leaves every
// other argument, in order, in *pFrameworkArguments. A value follows its option
// as the next argument or after '=' (--agents 500, --agents=500). False, with a
// message naming the argument, for an unknown option of two dashes or a
// missing or bad value.
bool ParseProgramOptions(const std::vector<std::string>& arguments, ProgramOptions* pOptions,
                         std::vector<std::string>* pFrameworkArguments, std::string* pError);

// Reads the process's command line into g_ProgramOptions and leaves the
// framework only its own options. True when the program is to run. False when
// the command line is all done with, *pnExitCode then holding the status to end
// with: 0 after the help (-h, --help, -help) or the version on stdout, 2 after
// one line on stderr for a bad option of the program's or the framework's, or
// for a preset that is not there or cannot be read.
bool ReadProgramCommandLine(int* pnExitCode);
