// Steps the flock that settings.ini describes without any window: builds it,
// advances it frame after frame at a fixed time step, and prints one summary
// line per second of simulated time, then the steps per second and the bytes
// the flock holds per agent.
//
//   veloran-sim [--frames N] [--step SECONDS] [--agents N]
//
// --agents takes the place of the file's NumAgents, up to 100,000,000 where
// memory allows (the program itself stops at the file's limit).

#include "config/SettingsFile.h"
#include "config/StartupSettings.h"
#include "flock/FlockSeed.h"
#include "flock/FlockStateBuild.h"
#include "flock/FlockStepper.h"
#include "foundation/DebugDraw.h"
#include "platform/win32/crt_random.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

// Below the 32-bit signed limit of 2,147,483,647, so the narrowing to int32_t in main keeps the
// value.
constexpr long kMaxSimAgents = 100000000;

struct Options
{
    // With the default step these 600 frames cover 10 simulated seconds.
    long nFrames = 600;
    double dStep = 1.0 / 60.0;
    long nAgents = 0;  // 0: the settings file's
};

// Each option consumes the argument after it. An option without a value falls through to the last
// branch and fails, as does a number with trailing text: "600x" leaves pEnd on the x.
bool ParseOptions(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i)
    {
        const bool bHasValue = i + 1 < argc;
        char* pEnd = nullptr;
        if (std::strcmp(argv[i], "--frames") == 0 && bHasValue)
        {
            options.nFrames = std::strtol(argv[++i], &pEnd, 10);
            if (*pEnd != '\0' || options.nFrames < 0)
                return false;
        }
        else if (std::strcmp(argv[i], "--step") == 0 && bHasValue)
        {
            options.dStep = std::strtod(argv[++i], &pEnd);
            // Written as a negated range so that NaN, which strtod accepts, is rejected too: both
            // comparisons are false for it.
            if (*pEnd != '\0' || !(options.dStep > 0.0 && options.dStep <= 1.0))
                return false;
        }
        else if (std::strcmp(argv[i], "--agents") == 0 && bHasValue)
        {
            options.nAgents = std::strtol(argv[++i], &pEnd, 10);
            if (*pEnd != '\0' || options.nAgents < 1 || options.nAgents > kMaxSimAgents)
                return false;
        }
        else
        {
            return false;
        }
    }
    return true;
}

// Needs at least one agent, since the sum is divided by the count.
float MeanAgentSpeed(const FlockState& flock)
{
    // Summed in double because a float total stops growing on large flocks: 16,777,216 plus 1 is
    // still 16,777,216 in float.
    double dSum = 0.0;
    for (uint32_t nAgent = 0; nAgent < flock.AgentCount(); ++nAgent)
        dSum += flock.Get(FlockVector::Velocity, nAgent).Length();
    return static_cast<float>(dSum / static_cast<double>(flock.AgentCount()));
}

// Visits all agents to get the mean, so its cost grows with the flock; main calls it outside the
// timed part of the loop.
void PrintSummary(long nFrame, const FlockState& flock)
{
    const Vector3 vRoot = flock.Position(flock.Root());
    std::printf("frame %6ld  agents %u  root (%8.2f, %8.2f, %8.2f)  mean speed %6.2f\n", nFrame, flock.AgentCount(),
                vRoot.x, vRoot.y, vRoot.z, MeanAgentSpeed(flock));
}

}  // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!ParseOptions(argc, argv, options))
    {
        std::fprintf(stderr, "usage: veloran-sim [--frames N] [--step SECONDS (0 to 1)] [--agents N (1 to %ld)]\n",
                     kMaxSimAgents);
        return 2;
    }

    auto pDebugDraw = std::make_unique<DebugDraw>();
    // Has to exist before GetSingleton is called below. Load fills the settings that
    // ReadStartupSettings then reads through this pointer.
    auto pSettings = std::make_unique<SettingsFile>();
    if (!SettingsFile::GetSingleton().Load())
    {
        std::fprintf(stderr, "Error: %s\n", SettingsFileMissing("").StartupText().c_str());
        return 1;
    }
    StartupSettings settings;
    const SettingsProblem problem = ReadStartupSettings(*pSettings, {}, &settings);
    if (problem.Exists())
    {
        std::fprintf(stderr, "Error: %s\n", problem.StartupText().c_str());
        return 1;
    }
    // Zero can only mean that --agents was not given, because ParseOptions refuses values below 1.
    const int32_t nAgents = options.nAgents ? static_cast<int32_t>(options.nAgents) : settings.nNumAgents;

    // Shared by the build and the stepper. Declared before both the flock and the stepper, so it
    // is destroyed after them.
    WorkerPool workers(settings.nThreads);
    std::unique_ptr<FlockState> pFlock;
    // Must come before BuildFlockState, so that whatever the build draws from this generator
    // starts from the chosen seed. Without a seed in the settings the default applies, which keeps
    // runs repeatable.
    crt_srand(settings.nSeed.value_or(kDefaultFlockSeed));
    // Any result other than Built is reported as running out of memory.
    if (BuildFlockState(nAgents, settings.nGroupSize, workers, &pFlock) != FlockBuildResult::Built)
    {
        std::fprintf(stderr, "Error: %s\n", SettingsProblem{kOutOfMemoryReason}.StartupText().c_str());
        return 1;
    }
    FlockStepper stepper(*pFlock, workers);

    std::printf("veloran-sim: %d agents in groups of at most %d, %ld frames of %.4f s on %d threads (%s)\n", nAgents,
                settings.nGroupSize, options.nFrames, options.dStep, workers.WorkerCount(),
                StepPathName(stepper.Path()));
    const float fStep = static_cast<float>(options.dStep);
    // Frames in one simulated second, rounded: a step of 1/60 gives 60, while 0.3 gives 3, so
    // summaries then come every 0.9 s. The upper limit of 1.0 on the step keeps this from rounding
    // to zero, which the modulo below could not take.
    const long nFramesPerSecond = std::lround(1.0 / options.dStep);
    double dStepSeconds = 0.0;
    for (long nFrame = 1; nFrame <= options.nFrames; ++nFrame)
    {
        // The clock covers only fetching the parameters and the step itself; printing is left out
        // of the rate.
        const auto start = std::chrono::steady_clock::now();
        stepper.Step(CurrentStepParams(fStep));
        dStepSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // The last frame is printed even when it falls between whole seconds: 100 frames at 60 a
        // second give lines at 60 and 100. When it falls on one, as with 600, it is still printed
        // once.
        if (nFrame % nFramesPerSecond == 0 || nFrame == options.nFrames)
            PrintSummary(nFrame, *pFlock);
    }
    // With --frames 0 nothing was timed and the division would be zero by zero, so the rate is
    // left out. The bytes per agent below need no steps and are still printed.
    if (options.nFrames > 0)
        std::printf("steps per second %.2f\n", static_cast<double>(options.nFrames) / dStepSeconds);
    std::printf("flock bytes per agent %.1f\n",
                static_cast<double>(pFlock->StateBytes()) / static_cast<double>(pFlock->AgentCount()));
    return 0;
}
