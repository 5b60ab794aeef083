// Named sets of the eight weights: a few shipped with the program, and the
// user's own, each a settings file of weights under UserConfigFolder()/presets
// (NAME.ini), which takes the place of a shipped one of the same name.
// Loading one sets the weights alone, as if their sliders had been moved.
#pragma once

#include <string>
#include <vector>

// Every preset's name: the shipped ones in their order, then the user's
// others in the order of their names.
std::vector<std::string> PresetNames();

bool PresetExists(const std::string& name);

// What a preset's load did: why it could not be loaded, or the warnings of its
// values (TunablePresetProblems), each named with the user's file or the
// shipped preset's name.
struct PresetLoad
{
    std::string error;  // empty when the weights were set
    std::vector<std::string> warnings;
};

// Sets every weight the preset gives (ApplyTunablePresets); the others keep
// what they hold.
PresetLoad LoadPreset(const std::string& name);
