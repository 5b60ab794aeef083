// Runs the program (the probe build of it) headless as a subprocess in a scratch
// folder of its own and gathers what it left: exit status, output, the globals
// it reported and, when asked, its last frame.
#pragma once

#include "picture.h"
#include "program_run.h"

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

struct AppRunSetup
{
    // The text of settings.ini; no file at all when empty.
    std::optional<std::string> settings;
    // Options after -headless -noerrormsgboxes.
    std::string arguments;
    bool bScreenshot = false;
    // Whatever else the run's folder needs (more files, links), after settings.ini.
    std::function<void(const ScratchFolder&)> prepare = {};
    RunLimits limits = {};
    // NAME=VALUE entries of the run's environment beyond its scratch home.
    std::vector<std::string> environment = {};
};

struct AppRun
{
    int nExitStatus = -1;  // -1 when the process did not exit by itself (a signal)
    std::string out;
    std::string err;
    std::map<std::string, std::string> globals;  // key=value lines of stdout
    Picture picture;                             // the last frame, with bScreenshot
    std::string folder;                          // the scratch folder it ran in, gone by now
    std::string settingsAfter;                   // settings.ini as the run left it; empty when there is none
    std::string userSettingsAfter;               // the scratch home's user settings file; empty when there is none

    bool Has(const std::string& key) const { return globals.count(key) != 0; }
    // The reported value; a test fails (and 0 is returned) when it is missing.
    int Int(const std::string& key) const;
    float Float(const std::string& key) const;
    std::array<float, 3> Vector(const std::string& key) const;
};

class ScratchFolder;

AppRun RunVeloran(const AppRunSetup& setup);
// The same run in a folder that the caller keeps, so that the files the run
// wrote there can be looked at.
AppRun RunVeloranIn(const ScratchFolder& folder, const AppRunSetup& setup);

// A settings file for a flock of nAgents in the default groups of ten.
std::string SettingsFor(int nAgents);

// A frame's time at 60 frames per second, as -constantframetime takes it.
constexpr const char* kSixtiethOfASecond = "0.0166667";

// The options of a repeatable run of nFrames frames at 60 frames per second,
// or of frames the given seconds long: a run that waits seconds of the
// program's time gets there in few frames.
std::string FixedFrames(int nFrames, const std::string& frameSeconds = kSixtiethOfASecond);

float Distance(const std::array<float, 3>& a, const std::array<float, 3>& b);
