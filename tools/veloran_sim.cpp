// Steps the flock that settings.ini describes without any window: builds it,
// advances it frame after frame at a fixed time step, and prints one summary
// line per second of simulated time.
//
//   veloran-sim [--frames N] [--step SECONDS]

#include "config/SettingsFile.h"
#include "config/StartupSettings.h"
#include "flock/FlockAgent.h"
#include "flock/FlockBuild.h"
#include "flock/FlockStepper.h"
#include "foundation/DebugDraw.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

struct Options
{
    long nFrames = 600;
    double dStep = 1.0 / 60.0;
};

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
            if (*pEnd != '\0' || !(options.dStep > 0.0 && options.dStep <= 1.0))
                return false;
        }
        else
        {
            return false;
        }
    }
    return true;
}

float MeanAgentSpeed()
{
    if (g_Agents.empty())
        return 0.0f;
    double dSum = 0.0;
    for (const FlockAgent* pAgent : g_Agents)
        dSum += pAgent->m_vVelocity.Length();
    return static_cast<float>(dSum / static_cast<double>(g_Agents.size()));
}

void PrintSummary(long nFrame)
{
    const Vector3& vRoot = g_pFlockRoot->m_vPosition;
    std::printf("frame %6ld  agents %zu  root (%8.2f, %8.2f, %8.2f)  mean speed %6.2f\n", nFrame, g_Agents.size(),
                vRoot.x, vRoot.y, vRoot.z, MeanAgentSpeed());
}

}  // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!ParseOptions(argc, argv, options))
    {
        std::fprintf(stderr, "usage: veloran-sim [--frames N] [--step SECONDS (0 to 1)]\n");
        return 2;
    }

    auto pDebugDraw = std::make_unique<DebugDraw>();
    auto pSettings = std::make_unique<SettingsFile>();
    if (!SettingsFile::GetSingleton().Load())
    {
        std::fprintf(stderr, "Error: %s\n", kSettingsFileMissingText);
        return 1;
    }
    StartupSettings settings;
    const std::string error = ReadStartupSettings(*pSettings, {}, &settings);
    if (!error.empty())
    {
        std::fprintf(stderr, "Error: %s\n", error.c_str());
        return 1;
    }
    if (BuildFlock(settings.nNumAgents, settings.nGroupSize) != FlockBuildResult::Built)
    {
        std::fprintf(stderr, "Error: %s\n", kOutOfMemoryText);
        return 1;
    }

    WorkerPool workers(settings.nThreads);
    FlockStepper stepper(g_pFlockRoot, workers);

    std::printf("veloran-sim: %d agents in groups of at most %d, %ld frames of %.4f s on %d threads\n", g_nNumAgents,
                g_nGroupSize, options.nFrames, options.dStep, workers.WorkerCount());
    FlockEntityList rootSiblings;
    const float fStep = static_cast<float>(options.dStep);
    const long nFramesPerSecond = std::lround(1.0 / options.dStep);
    for (long nFrame = 1; nFrame <= options.nFrames; ++nFrame)
    {
        stepper.Step(fStep, &rootSiblings);
        if (nFrame % nFramesPerSecond == 0 || nFrame == options.nFrames)
            PrintSummary(nFrame);
    }

    DestroyFlock();
    return 0;
}
