#include "config/StartupSettings.h"

#include "config/SettingsFile.h"

const char* const kSettingsFileMissingText = "Could not find Settings INI file. Must exit.";
const char* const kOutOfMemoryText = "Not enough memory for the agents in the Settings INI file. Must exit";

std::string ReadStartupSettings(const SettingsFile& file, const StartupOverrides& overrides, StartupSettings* pSettings)
{
    pSettings->nNumAgents = overrides.nNumAgents.value_or(file.GetInt("NumAgents"));
    pSettings->nGroupSize = overrides.nGroupSize.value_or(file.GetInt("GroupSize"));
    if (pSettings->nGroupSize == 0)
        pSettings->nGroupSize = kDefaultGroupSize;
    pSettings->nThreads = overrides.nThreads.value_or(file.GetInt("Threads"));

    if (pSettings->nNumAgents <= 0)
        return "Must specify a positive amount of agents in the Settings INI file. Must exit";
    if (pSettings->nNumAgents > kMaxAgents)
        return "Must specify at most " + std::to_string(kMaxAgents) + " agents in the Settings INI file. Must exit";
    if (pSettings->nThreads < 0)
        return "Must specify a thread count of 0 or more in the Settings INI file. Must exit";
    if (pSettings->nThreads > kMaxThreads)
        return "Must specify at most " + std::to_string(kMaxThreads) + " threads in the Settings INI file. Must exit";
    if (pSettings->nGroupSize < kMinGroupSize)
        return "Must specify a group size of at least " + std::to_string(kMinGroupSize) +
               " in the Settings INI file. Must exit";
    return {};
}
