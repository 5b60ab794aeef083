/*
 * Reads the arguments from left to right into a SimOptions and returns at the first bad one with
 * its error text. ParseSimOptions splits off a name and a value, IsValueOption admits the name,
 * and ApplyValue stores the value, trying the table of plain counts before the options handled by
 * name. Rules that join two options wait for CheckTogether, once the whole line is read, so the
 * order of the options doesn't matter to them. After an error the fields already set keep their
 * new values.
 */
#include "SimOptions.h"

#include "config/StartupSettings.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>

const char kSimUsageText[] =
    "Usage: veloran-sim [OPTION]...\n"
    "Steps the flock of settings.ini without a window.\n"
    "  --steps N, --frames N   N steps (0 to 100000000; 600)\n"
    "  --step SECONDS          the time step (above 0, up to 1; 1/60)\n"
    "  --agents N              N agents (1 to 100000000) in place of NumAgents\n"
    "  --threads N             N worker threads a run (0 to 256, 0: one per hardware thread) in place\n"
    "                          of Threads (a sweep: 1)\n"
    "  --seed N                the flock of seed N (0 to 4294967295) in place of Seed\n"
    "  --metrics FILE.csv      a header and a row of the flock's measures each sample\n"
    "  --metrics-every K       a sample after every K-th step (1 to 100000000; 1)\n"
    "  --snapshot-every K      the agents' positions and headings after every K-th step ...\n"
    "  --snapshots DIR         ... as DIR/positions-NNNNNN.npy and headings-NNNNNN.npy\n"
    "  --sweep KEY=V1,V2,...   runs with each value of the weight KEY (a settings.ini name);\n"
    "  --sweep KEY=FROM:TO:N   N values from FROM to TO; repeated: every combination\n"
    "  --seeds A-B, --seeds N  each combination with each seed A to B (or N)\n"
    "  --jobs N                runs at once (1 to 4096; 0: one per hardware thread)\n"
    "  --last-first            starts a sweep's runs from the last (the file is the same)\n"
    "  -h, --help              print this text and exit\n";

namespace {

constexpr long kMaxSteps = 100000000;
constexpr long kMaxJobs = 4096;

// Writes *pValue only on success. strtol itself would skip leading blanks and take a plus sign, so
// the first character is checked beforehand; a lone "-" fails because strtol then stops at the
// start of the text.
bool ReadLong(const std::string& text, long nMin, long nMax, long* pValue)
{
    if (text.empty() || !(std::isdigit(static_cast<unsigned char>(text[0])) || text[0] == '-'))
        return false;
    char* pEnd = nullptr;
    // strtol reports overflow through errno but doesn't reset it on success, so an old error would
    // otherwise refuse a good number.
    errno = 0;
    const long n = std::strtol(text.c_str(), &pEnd, 10);
    if (*pEnd != '\0' || errno != 0 || n < nMin || n > nMax)
        return false;
    *pValue = n;
    return true;
}

struct CountOption
{
    const char* szName;
    long nMin;
    long nMax;
    // A pointer to member lets a table row name the field it fills. --steps and --frames share
    // one, so the later of the two wins.
    long SimOptions::*pValue;
};

const CountOption kCountOptions[] = {
    {"--steps", 0, kMaxSteps, &SimOptions::nSteps},
    {"--frames", 0, kMaxSteps, &SimOptions::nSteps},
    {"--agents", 1, kMaxSimAgents, &SimOptions::nAgents},
    {"--metrics-every", 1, kMaxSteps, &SimOptions::nMetricsEvery},
    {"--snapshot-every", 1, kMaxSteps, &SimOptions::nSnapshotEvery},
    {"--jobs", 0, kMaxJobs, &SimOptions::nJobs},
};

const CountOption* FindCountOption(const std::string& name)
{
    for (const CountOption& option : kCountOptions)
    {
        if (name == option.szName)
            return &option;
    }
    return nullptr;
}

std::string WholeNumberError(const std::string& name, const std::string& value, long nMin, long nMax)
{
    return name + " " + value + ": not a whole number from " + std::to_string(nMin) + " to " + std::to_string(nMax);
}

std::string ApplyValue(const std::string& name, const std::string& value, SimOptions* pOptions)
{
    if (const CountOption* pOption = FindCountOption(name))
    {
        if (!ReadLong(value, pOption->nMin, pOption->nMax, &(pOptions->*pOption->pValue)))
            return WholeNumberError(name, value, pOption->nMin, pOption->nMax);
        return {};
    }
    if (name == "--threads")
    {
        // Read into a long first because the field is an optional int32_t. A given 0 is stored as
        // a value and stays distinct from an option that was not given.
        long nThreads = 0;
        if (!ReadLong(value, 0, kMaxThreads, &nThreads))
            return WholeNumberError(name, value, 0, kMaxThreads);
        pOptions->nThreads = static_cast<int32_t>(nThreads);
        return {};
    }
    if (name == "--seed")
    {
        pOptions->nSeed = ReadSeedText(value);
        return pOptions->nSeed ? "" : name + " " + value + ": not a whole number from 0 to 4294967295";
    }
    if (name == "--step")
    {
        // strtod must use up the whole text, so 0.02 is taken but 1/60 is refused at the slash.
        // The range test is written as a negation so that "nan", which fails every comparison, is
        // refused too.
        char* pEnd = nullptr;
        pOptions->dStep = std::strtod(value.c_str(), &pEnd);
        if (value.empty() || *pEnd != '\0' || !(pOptions->dStep > 0.0 && pOptions->dStep <= 1.0))
            return name + " " + value + ": not a number of seconds above 0 and up to 1";
        return {};
    }
    if (name == "--metrics" || name == "--snapshots")
    {
        if (value.empty())
            return name + " needs a path";
        (name == "--metrics" ? pOptions->metricsPath : pOptions->snapshotsDir) = value;
        return {};
    }
    if (name == "--seeds")
        return ParseSeedList(value, &pOptions->seeds);
    // Only --sweep gets this far, because IsValueOption has turned away the names that no branch
    // handles. A new value option needs a branch above, or its value would be parsed as a sweep
    // axis.
    SweepAxis axis;
    std::string error = ParseSweepAxis(value, &axis);
    for (const SweepAxis& other : pOptions->sweep)
    {
        // The axis is compared only while there is no error, since a failed parse may not have set
        // its weight. Comparing indexes rather than names also catches maxspeed after MaxSpeed, as
        // the name lookup ignores case.
        if (error.empty() && other.nWeight == axis.nWeight)
            error = "--sweep " + value + ": " + SimWeights()[axis.nWeight].szName + " is swept twice";
    }
    pOptions->sweep.push_back(axis);
    return error;
}

// This list has to match the branches of ApplyValue: a name missing here is reported as unknown
// even if a branch exists for it.
bool IsValueOption(const std::string& name)
{
    return FindCountOption(name) || name == "--threads" || name == "--seed" || name == "--step" ||
           name == "--metrics" || name == "--snapshots" || name == "--seeds" || name == "--sweep";
}

std::string CheckTogether(const SimOptions& options)
{
    // True when just one of the two was given. Zero can stand for "not given" because the option
    // itself accepts no count below 1.
    if (options.snapshotsDir.empty() != (options.nSnapshotEvery == 0))
        return "--snapshot-every and --snapshots go together";
    if (options.nSeed && !options.seeds.empty())
        return "--seed and --seeds: give one of them";
    return {};
}

}  // namespace

std::string ParseSimOptions(const std::vector<std::string>& arguments, SimOptions* pOptions)
{
    for (size_t i = 0; i < arguments.size(); ++i)
    {
        const std::string& argument = arguments[i];
        if (argument == "-h" || argument == "--help")
        {
            // Parsing goes on after the help flag, so a bad argument further along still gives an
            // error.
            pOptions->bHelp = true;
            continue;
        }
        if (argument == "--last-first")
        {
            pOptions->bLastFirst = true;
            continue;
        }
        // Only an argument that starts with two dashes is split, and at its first equals sign:
        // --sweep=MaxSpeed=5,10 becomes the name --sweep and the value MaxSpeed=5,10. Without a
        // split, npos makes substr return the whole argument as the name.
        const size_t nEquals = argument.rfind("--", 0) == 0 ? argument.find('=') : std::string::npos;
        const std::string name = argument.substr(0, nEquals);
        if (!IsValueOption(name))
            return "unknown option " + argument + " (--help lists the options)";
        if (nEquals == std::string::npos && i + 1 == arguments.size())
            return name + " needs a value (--help lists the options)";
        // Taking the next argument also moves the loop past it; the check above ensures that there
        // is one.
        const std::string value = nEquals == std::string::npos ? arguments[++i] : argument.substr(nEquals + 1);
        const std::string error = ApplyValue(name, value, pOptions);
        if (!error.empty())
            return error;
    }
    return CheckTogether(*pOptions);
}
