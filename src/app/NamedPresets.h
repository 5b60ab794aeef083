// Named sets of the eight weights: a few shipped with the program, and the
// user's own, each a settings file of weights under UserConfigFolder()/presets
// (NAME.ini), which takes the place of a shipped one of the same name.
// Loading one sets the weights alone, as if their sliders had been moved.
#pragma once

#include "config/SettingsFile.h"

#include <string>
#include <vector>

// Every preset's name: the shipped ones in their order, then the user's
// others in the order of their names.
std::vector<std::string> PresetNames();

bool PresetExists(const std::string& name);

// A preset's name as a message shows it: a user's file name may hold newlines
// or terminal escapes, which are written as escapes (QuoteFileText).
std::string ShownPresetName(const std::string& name);

// What a preset's load did: why it could not be loaded, or the warnings of its
// values (TunablePresetProblems), each named with the user's file or the
// shipped preset's name.
struct PresetLoad
{
    std::string error;  // empty when the weights were set
    std::vector<std::string> warnings;
};

// A preset's weights as read, before they are set: a user's file is read once
// (ReadRegularFile, so a FIFO, a folder, a device or a file too large is
// refused at once), and the read is what gets applied.
struct PresetRead
{
    std::string error;   // why it cannot be loaded; empty when it was read
    std::string source;  // what its warnings are named with: the user's file or the shipped name, as shown
    SettingsTable weights;
};

PresetRead ReadPreset(const std::string& name);

// Sets every weight of a read preset (ApplyTunablePresets); the others keep
// what they hold. Nothing is set for a preset that could not be read.
PresetLoad ApplyPreset(const PresetRead& preset);

// ReadPreset, then ApplyPreset.
PresetLoad LoadPreset(const std::string& name);
