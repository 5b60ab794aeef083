#include "config/StartupSettings.h"

#include "config/SettingsFile.h"
#include "platform/files/quoted_text.h"

#include <algorithm>
#include <cctype>

namespace {

struct FarAgentsWord
{
    const char* szWord;
    FarAgentsMode mode;
};

constexpr FarAgentsWord kFarAgentsWords[] = {
    {"meshes", FarAgentsMode::Meshes},
    {"points", FarAgentsMode::Points},
    {"splat", FarAgentsMode::Splat},
    {"auto", FarAgentsMode::Auto},
};

std::string Lowered(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// False when the file gives a word that names no mode.
bool ReadFarAgents(const SettingsTable& file, FarAgentsMode* pMode)
{
    const std::optional<std::string> text = file.GetText(kFarAgentsKey);
    if (!text)
        return true;
    const std::string word = Lowered(*text);
    for (const FarAgentsWord& entry : kFarAgentsWords)
    {
        if (word == entry.szWord)
        {
            *pMode = entry.mode;
            return true;
        }
    }
    return false;
}

}  // namespace

const char* const kOutOfMemoryReason = "Not enough memory for the agents in the Settings INI file";

SettingsProblem SettingsFileMissing(const std::string& details)
{
    return {"Could not find Settings INI file", ". Must exit.", details};
}

SettingsProblem ReadStartupSettings(const SettingsTable& file, const StartupOverrides& overrides,
                                    StartupSettings* pSettings)
{
    pSettings->nNumAgents = overrides.nNumAgents.value_or(file.GetInt(kNumAgentsKey));
    pSettings->nGroupSize = overrides.nGroupSize.value_or(file.GetInt(kGroupSizeKey));
    if (pSettings->nGroupSize == 0)
        pSettings->nGroupSize = kDefaultGroupSize;
    pSettings->nThreads = overrides.nThreads.value_or(file.GetInt(kThreadsKey));
    pSettings->farAgents = FarAgentsMode::Auto;
    const bool bFarAgentsRead = ReadFarAgents(file, &pSettings->farAgents);

    if (pSettings->nNumAgents <= 0)
        return {"Must specify a positive amount of agents in the Settings INI file"};
    if (pSettings->nNumAgents > kMaxAgents)
        return {"Must specify at most " + std::to_string(kMaxAgents) + " agents in the Settings INI file"};
    if (pSettings->nThreads < 0)
        return {"Must specify a thread count of 0 or more in the Settings INI file"};
    if (pSettings->nThreads > kMaxThreads)
        return {"Must specify at most " + std::to_string(kMaxThreads) + " threads in the Settings INI file"};
    if (pSettings->nGroupSize < kMinGroupSize)
        return {"Must specify a group size of at least " + std::to_string(kMinGroupSize) + " in the Settings INI file"};
    if (pSettings->nGroupSize > kMaxGroupSize)
        return {"Must specify a group size of at most " + std::to_string(kMaxGroupSize) + " in the Settings INI file"};
    if (!bFarAgentsRead)
        return {"Must specify FarAgents as meshes, points, splat or auto in the Settings INI file, not \"" +
                QuoteFileText(*file.GetText(kFarAgentsKey)) + "\""};
    return {};
}

FarAgentsDrawing DrawingOfFarAgents(FarAgentsMode mode, int32_t nNumAgents, bool bSoftwareRasterizer)
{
    switch (mode)
    {
    case FarAgentsMode::Meshes: return FarAgentsDrawing::Meshes;
    case FarAgentsMode::Points: return FarAgentsDrawing::Points;
    case FarAgentsMode::Splat: return FarAgentsDrawing::Splat;
    case FarAgentsMode::Auto: break;
    }
    if (nNumAgents <= kAutoPointsAbove)
        return FarAgentsDrawing::Meshes;
    return bSoftwareRasterizer ? FarAgentsDrawing::Splat : FarAgentsDrawing::Points;
}
