/*
 * Settles the startup values and then checks them. An override wins over the settings table, and a
 * default fills in for some values left unset. All values are read before the first check, and the
 * checks then run in a fixed order, so a file with several mistakes reports only the first. The
 * drawing of far agents is chosen in a separate step, since it also depends on the agent count and
 * the rasterizer.
 */
#include "config/StartupSettings.h"

#include "config/SettingsFile.h"
#include "platform/files/quoted_text.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace {

struct FarAgentsWord
{
    const char* szWord;
    FarAgentsMode mode;
};

// The file's word is lowered before it is compared, so an entry with a capital would never match.
// The error text in ReadStartupSettings spells out these same words and has to change with them.
constexpr FarAgentsWord kFarAgentsWords[] = {
    {"meshes", FarAgentsMode::Meshes},
    {"points", FarAgentsMode::Points},
    {"splat", FarAgentsMode::Splat},
    {"auto", FarAgentsMode::Auto},
};

std::string Lowered(std::string text)
{
    // The byte is taken as unsigned because std::tolower is undefined for negative values other
    // than EOF, which bytes of 128 and above can be as plain char.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// False when the file gives a word that names no mode.
bool ReadFarAgents(const SettingsTable& file, FarAgentsMode* pMode)
{
    // An absent key counts as success and leaves *pMode as the caller set it.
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

// False when the file gives a seed that is not one.
bool ReadSeed(const SettingsTable& file, std::optional<uint32_t>* pSeed)
{
    const std::optional<std::string> text = file.GetText(kSeedKey);
    if (!text)
        return true;
    *pSeed = ReadSeedText(*text);
    return pSeed->has_value();
}

}  // namespace

std::optional<uint32_t> ReadSeedText(std::string_view text)
{
    uint32_t nSeed = 0;
    const char* pEnd = text.data() + text.size();
    const std::from_chars_result result = std::from_chars(text.data(), pEnd, nSeed);
    // The whole text must be the number: "12abc" stops short of pEnd, "4294967296" is out of
    // range, and from_chars accepts no leading space or sign, so " 7", "+7" and "-7" fail too.
    if (text.empty() || result.ec != std::errc() || result.ptr != pEnd)
        return std::nullopt;
    return nSeed;
}

const char* const kOutOfMemoryReason = "Not enough memory for the agents in the Settings INI file";

SettingsProblem SettingsFileMissing(const std::string& details)
{
    return {"Could not find Settings INI file", ". Must exit.", details};
}

SettingsProblem ReadStartupSettings(const SettingsTable& file, const StartupOverrides& overrides,
                                    StartupSettings* pSettings)
{
    // An override of 0 is still an override: it hides the file's count and then fails the check
    // for a positive amount.
    pSettings->nNumAgents = overrides.nNumAgents.value_or(file.GetInt(kNumAgentsKey));
    pSettings->nGroupSize = overrides.nGroupSize.value_or(file.GetInt(kGroupSizeKey));
    // Zero comes from an absent key, a value that starts with no number, or a plain 0 in the file
    // or override; all of them get the default. A negative size is kept for the range check below.
    if (pSettings->nGroupSize == 0)
        pSettings->nGroupSize = kDefaultGroupSize;
    pSettings->nThreads = overrides.nThreads.value_or(file.GetInt(kThreadsKey));
    // Set before the read, which does not touch the mode when the file lacks the key.
    pSettings->farAgents = FarAgentsMode::Auto;
    const bool bFarAgentsRead = ReadFarAgents(file, &pSettings->farAgents);
    pSettings->nSeed = overrides.nSeed;
    // With a seed override the file's seed is not parsed at all, so a malformed one there does not
    // stop the start.
    const bool bSeedRead = overrides.nSeed || ReadSeed(file, &pSettings->nSeed);

    // GetInt gives 0 for an absent key, so a file without an agent count ends here as well.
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
    // The flag is false only when the key is present, so the text dereferenced for the message
    // exists. The same holds for the seed below.
    if (!bFarAgentsRead)
        return {"Must specify FarAgents as meshes, points, splat or auto in the Settings INI file, not \"" +
                QuoteFileText(*file.GetText(kFarAgentsKey)) + "\""};
    if (!bSeedRead)
        return {"Must specify Seed as a whole number from 0 to 4294967295 in the Settings INI file, not \"" +
                QuoteFileText(*file.GetText(kSeedKey)) + "\""};
    return {};
}

FarAgentsDrawing DrawingOfFarAgents(FarAgentsMode mode, int32_t nNumAgents, bool bSoftwareRasterizer)
{
    // A mode named outright is used whatever the agent count and rasterizer; only Auto goes on to
    // weigh them.
    switch (mode)
    {
    case FarAgentsMode::Meshes: return FarAgentsDrawing::Meshes;
    case FarAgentsMode::Points: return FarAgentsDrawing::Points;
    case FarAgentsMode::Splat: return FarAgentsDrawing::Splat;
    case FarAgentsMode::Auto: break;
    }
    // A count of exactly kAutoPointsAbove still gets meshes; one more agent switches to splats or
    // points.
    if (nNumAgents <= kAutoPointsAbove)
        return FarAgentsDrawing::Meshes;
    return bSoftwareRasterizer ? FarAgentsDrawing::Splat : FarAgentsDrawing::Points;
}
