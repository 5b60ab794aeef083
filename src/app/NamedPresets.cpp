#include "app/NamedPresets.h"

#include "app/TunablePresets.h"
#include "app/UserFiles.h"
#include "config/SettingsFile.h"
#include "platform/files/quoted_text.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

struct ShippedPreset
{
    const char* szName;
    const char* szWeights;  // as a settings file writes them
};

// Chosen by watching 2,000 agents of the shipped flock from the start view.
const ShippedPreset kShippedPresets[] = {
    // Close neighbours that turn together and hold to their group.
    {"tight-schools", "ViewDistance 90 SeparationDistance 25 SeparationWeight 300 AlignmentWeight 60 "
                      "CohesionWeight 40 GoalWeight 2 WanderWeight 2 MaxSpeed 60"},
    // Bodies far apart that mind each other little and wander much.
    {"loose-swarms", "ViewDistance 40 SeparationDistance 40 SeparationWeight 3000 AlignmentWeight 1 "
                     "CohesionWeight 1 GoalWeight 0.2 WanderWeight 80 MaxSpeed 80"},
    // Slow groups that keep their headings and hardly wander.
    {"calm-drift", "ViewDistance 60 SeparationDistance 60 SeparationWeight 788 AlignmentWeight 40 "
                   "CohesionWeight 5 GoalWeight 0.3 WanderWeight 1 MaxSpeed 12"},
};

constexpr const char* kPresetExtension = ".ini";

std::string UserPresetsFolder()
{
    // An empty config folder stays empty here instead of becoming "/presets" at the root of the
    // file system; UserPresetNames takes it as no presets.
    const std::string folder = UserConfigFolder();
    return folder.empty() ? std::string() : folder + "/presets";
}

// The user's preset names, in order; none when the folder is missing.
std::vector<std::string> UserPresetNames()
{
    std::vector<std::string> names;
    std::error_code error;
    const std::string folder = UserPresetsFolder();
    if (folder.empty())
        return names;
    // With the error code passed, a folder that can't be opened gives the end iterator, so the
    // loop runs no times instead of throwing.
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error))
    {
        if (entry.path().extension() == kPresetExtension)
            names.push_back(entry.path().stem().string());
    }
    // A folder is listed in no set order; without the sort, stepping from one preset to the next
    // could skip or repeat some.
    std::sort(names.begin(), names.end());
    return names;
}

const ShippedPreset* FindShippedPreset(const std::string& name)
{
    for (const ShippedPreset& preset : kShippedPresets)
    {
        if (name == preset.szName)
            return &preset;
    }
    return nullptr;
}

// Compares with the listed names instead of building a path from the name, so "../other" matches
// nothing.
bool IsUserPreset(const std::string& name)
{
    const std::vector<std::string> names = UserPresetNames();
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

std::vector<std::string> PresetNames()
{
    std::vector<std::string> names;
    for (const ShippedPreset& preset : kShippedPresets)
        names.push_back(preset.szName);
    // A user's calm-drift adds no second entry: the shipped name is already listed, and LoadPreset
    // reads the user's file for it.
    for (const std::string& name : UserPresetNames())
    {
        if (!FindShippedPreset(name))
            names.push_back(name);
    }
    return names;
}

bool PresetExists(const std::string& name)
{
    return FindShippedPreset(name) || IsUserPreset(name);
}

std::string ShownPresetName(const std::string& name)
{
    return QuoteFileText(name);
}

PresetRead ReadPreset(const std::string& name)
{
    PresetRead preset;
    if (IsUserPreset(name))
    {
        const std::string path = UserPresetsFolder() + "/" + name + kPresetExtension;
        // The whole path escaped, none of it cut: the folder comes from the
        // environment and the name from a file name.
        preset.source = QuoteFileText(path, path.size());
        std::string problem;
        if (!preset.weights.Load(path, &problem))
            preset.error = problem.empty() ? preset.source + ": gone" : QuoteFileText(problem, problem.size());
    }
    else if (const ShippedPreset* pShipped = FindShippedPreset(name))
    {
        preset.source = name;
        preset.weights.Read(pShipped->szWeights);
    }
    else
        preset.error = "no preset " + ShownPresetName(name);
    return preset;
}

PresetLoad ApplyPreset(const PresetRead& preset)
{
    PresetLoad load;
    load.error = preset.error;
    if (!load.error.empty())
        return load;
    ApplyTunablePresets(preset.weights);
    for (const TunablePresetProblem& problem : TunablePresetProblems(preset.weights))
        load.warnings.push_back(preset.source + ": " + problem.text);
    return load;
}

PresetLoad LoadPreset(const std::string& name)
{
    return ApplyPreset(ReadPreset(name));
}
