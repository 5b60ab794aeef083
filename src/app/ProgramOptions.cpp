/*
 * Sorts the command line into the program's own options and those of the framework, and decides
 * whether the run goes on. ReadProgramCommandLine drives it: ParseProgramOptions walks the
 * arguments once and hands each value to ApplyValue, the framework's parser then checks what was
 * left over, and only after both succeed is a named preset read from disk. The results gather in
 * g_ProgramOptions, while the first failure leaves its message in one shared error string and ends
 * the chain.
 */
#include "app/ProgramOptions.h"

#include "app/NamedPresets.h"
#include "platform/dxut/dxut_number_text.h"
#include "platform/dxut/dxut_options.h"
#include "platform/win32/command_line.h"

#include <climits>
#include <cstdio>

ProgramOptions g_ProgramOptions;

namespace {

// The ranges are typed out here, so a change to the limits in kIntegerOptions, kMaxMetricsEvery or
// the seed's range has to be repeated in this text by hand.
const char kUsageText[] =
    "Usage: veloran [OPTION]...\n"
    "Veloran: a flock of agents in a tree of groups, steered live. settings.ini and Data/ are\n"
    "looked for in the working directory, then beside the program, in its two parent folders\n"
    "and in share/veloran beside its bin folder (a program in its build tree: then in its\n"
    "sources).\n"
    "\n"
    "Options of the program (a value may also follow '=': --agents=500):\n"
    "  -h, --help              print this text and exit\n"
    "  --version               print the version and exit\n"
    "  --settings PATH         read the settings from PATH in place of settings.ini\n"
    "  --preset NAME           start with the weights of the named preset (tight-schools,\n"
    "                          loose-swarms, calm-drift or one of the user's own)\n"
    "  --agents N              N agents (1 to 10000000) in place of the file's NumAgents\n"
    "  --group-size N          groups of at most N children (2 to 1000) in place of GroupSize\n"
    "  --threads N             N worker threads (0 to 256, 0: one per hardware thread) in place\n"
    "                          of Threads\n"
    "  --seed N                the flock of seed N (0 to 4294967295) in place of the file's Seed\n"
    "  --follow                follow the flock from the start, as F does\n"
    "  --metrics FILE          write the flock's measures to the CSV file FILE, a row a sample\n"
    "  --metrics-every K       a sample every K frames (1 to 1000000, 1: every frame)\n"
    "\n";

struct IntegerOption
{
    const char* szName;
    int32_t nMin;
    int32_t nMax;
    // A pointer to member, so that one parsing path can store into whichever override the row
    // names. An override never given stays without a value, which is distinct from a given 0 (as
    // in --threads 0).
    std::optional<int32_t> StartupOverrides::*pValue;
};

const IntegerOption kIntegerOptions[] = {
    {"--agents", 1, kMaxAgents, &StartupOverrides::nNumAgents},
    {"--group-size", kMinGroupSize, kMaxGroupSize, &StartupOverrides::nGroupSize},
    {"--threads", 0, kMaxThreads, &StartupOverrides::nThreads},
};

// Matches the whole name with its dashes; null tells the caller that the name is no plain integer
// option.
const IntegerOption* FindIntegerOption(const std::string& name)
{
    for (const IntegerOption& option : kIntegerOptions)
    {
        if (name == option.szName)
            return &option;
    }
    return nullptr;
}

constexpr const char* kSeedOption = "--seed";
constexpr const char* kMetricsOption = "--metrics";
constexpr const char* kMetricsEveryOption = "--metrics-every";
constexpr int kMaxMetricsEvery = 1000000;

// The gate before ApplyValue: a name accepted here must have a branch there or a row in
// kIntegerOptions, as ApplyValue does not check for an unknown name.
bool IsValueOption(const std::string& name)
{
    return name == "--settings" || name == "--preset" || name == kSeedOption || name == kMetricsOption ||
           name == kMetricsEveryOption || FindIntegerOption(name) != nullptr;
}

// The preset named exists, among the shipped ones or the user's files, and
// can be read: its weights are read here, once, and set at start.
bool ReadPresetOption(ProgramOptions* pOptions, std::string* pError)
{
    const std::string& name = pOptions->presetName;
    // An empty name can only mean that the option was not given, because ApplyValue refuses an
    // empty value.
    if (name.empty())
        return true;
    if (!PresetExists(name))
    {
        std::string names;
        for (const std::string& preset : PresetNames())
            names += (names.empty() ? "" : ", ") + ShownPresetName(preset);
        *pError = "--preset " + ShownPresetName(name) + ": no such preset (the presets: " + names + ")";
        return false;
    }
    pOptions->preset = ReadPreset(name);
    if (pOptions->preset.error.empty())
        return true;
    *pError = "--preset " + ShownPresetName(name) + ": " + pOptions->preset.error;
    return false;
}

// The seed's range is the generator's, past what an int holds.
bool ApplySeed(const std::string& value, ProgramOptions* pOptions, std::string* pError)
{
    // Kept apart from the integer table because seeds up to 4294967295 do not fit the int32_t
    // limits of an IntegerOption.
    pOptions->overrides.nSeed = ReadSeedText(value);
    if (!pOptions->overrides.nSeed)
        *pError = std::string(kSeedOption) + " " + value + ": not a whole number from 0 to 4294967295";
    return pOptions->overrides.nSeed.has_value();
}

// Stores one value under its option, or returns false with the message set. The target field may
// already have been overwritten by then, so the options are not to be used after a failure.
bool ApplyValue(const std::string& name, const std::string& value, ProgramOptions* pOptions, std::string* pError)
{
    if (name == "--preset")
    {
        if (value.empty())
            *pError = "--preset needs the name of a preset";
        pOptions->presetName = value;
        return !value.empty();
    }
    if (name == "--settings")
    {
        if (value.empty())
            *pError = "--settings needs the path of a settings file";
        pOptions->settingsPath = value;
        return !value.empty();
    }
    if (name == kSeedOption)
        return ApplySeed(value, pOptions, pError);
    if (name == kMetricsOption)
    {
        if (value.empty())
            *pError = "--metrics needs the path of a CSV file";
        pOptions->metricsPath = value;
        return !value.empty();
    }
    if (name == kMetricsEveryOption)
    {
        int nEvery = 0;
        if (!ParseIntInRange(value, 1, kMaxMetricsEvery, &nEvery))
        {
            *pError = name + " " + value + ": not a whole number from 1 to " + std::to_string(kMaxMetricsEvery);
            return false;
        }
        // The range check starts at 1, so the cast cannot change the value and an interval of 0 is
        // never stored.
        pOptions->nMetricsEvery = static_cast<uint32_t>(nEvery);
        return true;
    }
    // The lookup cannot give null here: IsValueOption let the name through, and every name outside
    // the table has returned above.
    const IntegerOption& option = *FindIntegerOption(name);
    int nValue = 0;
    if (!ParseIntInRange(value, option.nMin, option.nMax, &nValue))
    {
        *pError = name + " " + value + ": not a whole number from " + std::to_string(option.nMin) + " to " +
                  std::to_string(option.nMax);
        return false;
    }
    // Member access binds tighter than .*, so this reads option.pValue first and then applies it
    // to overrides; for --agents 500 it sets nNumAgents to 500.
    pOptions->overrides.*option.pValue = nValue;
    return true;
}

void PrintHelp()
{
    std::fputs(kUsageText, stdout);
    std::fputs(DXUTOptionsHelpText(), stdout);
}

}  // namespace

bool ParseProgramOptions(const std::vector<std::string>& arguments, ProgramOptions* pOptions,
                         std::vector<std::string>* pFrameworkArguments, std::string* pError)
{
    // Only the error is cleared. The options and the framework's list are added to as they come,
    // so the caller passes them in fresh.
    pError->clear();
    for (size_t i = 0; i < arguments.size(); ++i)
    {
        const std::string& argument = arguments[i];
        if (argument == "-h" || argument == "--help")
        {
            // Parsing goes on after this, so a bad option later in the line is still reported in
            // place of the help.
            pOptions->bHelp = true;
            continue;
        }
        if (argument == "--version")
        {
            pOptions->bVersion = true;
            continue;
        }
        if (argument == "--follow")
        {
            pOptions->bFollow = true;
            continue;
        }
        // True unless the argument begins with two dashes. Single-dash options and bare words go
        // to the framework's parser, which judges them.
        if (argument.rfind("--", 0) != 0)
        {
            pFrameworkArguments->push_back(argument);
            continue;
        }
        // Splits at the first '=' only, so --settings=a=b.ini gives the value a=b.ini. With no '='
        // the position is npos and the name is the whole argument.
        const size_t nEquals = argument.find('=');
        const std::string name = argument.substr(0, nEquals);
        // Flags match only as whole arguments above, so --follow=1 arrives here as the name
        // --follow and is refused as unknown.
        if (!IsValueOption(name))
        {
            *pError = "unknown option " + argument + " (--help lists the options)";
            return false;
        }
        if (nEquals == std::string::npos && i + 1 == arguments.size())
        {
            *pError = name + " needs a value (--help lists the options)";
            return false;
        }
        // The ++i consumes the next argument as the value whatever it looks like: --settings
        // --help takes --help as the path. An '=' with nothing after it gives an empty value,
        // which ApplyValue has to refuse.
        const std::string value = nEquals == std::string::npos ? arguments[++i] : argument.substr(nEquals + 1);
        // Values are applied in order, so a repeated option keeps its last one: --agents 5
        // --agents 9 leaves 9.
        if (!ApplyValue(name, value, pOptions, pError))
            return false;
    }
    return true;
}

bool ReadProgramCommandLine(int* pnExitCode)
{
    std::vector<std::string> frameworkArguments;
    std::string error;
    DXUTOptions frameworkOptions;
    // The framework's options are checked here too, with the same parser the
    // framework runs later, so that every bad option ends the run the same way
    // before anything has been read or built.
    if (!ParseProgramOptions(GetCommandLineArguments(), &g_ProgramOptions, &frameworkArguments, &error) ||
        !DXUTParseOptions(frameworkArguments, &frameworkOptions, &error) ||
        !ReadPresetOption(&g_ProgramOptions, &error))
    {
        std::fprintf(stderr, "veloran: %s\n", error.c_str());
        *pnExitCode = DXUT_EXIT_BAD_COMMAND_LINE;
        return false;
    }
    // Reached only when everything parsed, so errors win over help, and help wins over the version
    // when both are given. The framework's own help flag brings up the same combined text.
    if (g_ProgramOptions.bHelp || frameworkOptions.bHelp)
    {
        PrintHelp();
        *pnExitCode = 0;
        return false;
    }
    if (g_ProgramOptions.bVersion)
    {
        std::printf("veloran %s\n", VELORAN_VERSION);
        *pnExitCode = 0;
        return false;
    }
    // Needed before the framework runs its parser, so that it does not meet the program's two-dash
    // options.
    SetCommandLineArguments(frameworkArguments);
    return true;
}
