#include "app/FlockRestart.h"

#include "app/AgentRenderer.h"
#include "app/RunSettings.h"
#include "app/Startup.h"
#include "config/SettingsFile.h"
#include "config/StartupSettings.h"
#include "flock/FlockBuild.h"
#include "foundation/WorkerPool.h"

namespace {

// The start-up messages end the program; here the program goes on, so their
// "Must exit" goes, with the full stop before or after it.
std::string WithoutMustExit(std::string text)
{
    const std::string mustExit = " Must exit";
    const size_t nAt = text.find(mustExit);
    if (nAt == std::string::npos)
        return text;
    size_t nBegin = nAt;
    size_t nEnd = nAt + mustExit.size();
    if (nEnd < text.size() && text[nEnd] == '.')
        ++nEnd;
    if (nBegin > 0 && text[nBegin - 1] == '.')
        --nBegin;
    return text.erase(nBegin, nEnd - nBegin);
}

// Per-instance storage, arrays and vertex buffers, follows the agent count at
// the next frame move.
void BuildAndStart(int32_t nNumAgents, int32_t nGroupSize, int nThreads, FlockBuildResult* pResult)
{
    *pResult = StartFlock(nNumAgents, nGroupSize, nThreads);
    g_bRebuildInstanceData = true;
}

}  // namespace

std::string RestartFlock()
{
    SettingsFile& file = SettingsFile::GetSingleton();
    std::string error;
    if (!LoadRunSettingsFile(&file, &error))
        return WithoutMustExit(error);
    StartupSettings settings;
    error = ReadRunStartupSettings(file, &settings);
    if (!error.empty())
        return WithoutMustExit(error);

    g_FarAgentsMode = settings.farAgents;
    const int32_t nOldAgents = g_nNumAgents;
    const int32_t nOldGroupSize = g_nGroupSize;
    const int nOldThreads = g_pWorkerPool ? g_pWorkerPool->WorkerCount() : settings.nThreads;
    StopFlock();
    FlockBuildResult result;
    BuildAndStart(settings.nNumAgents, settings.nGroupSize, settings.nThreads, &result);
    if (result == FlockBuildResult::Built)
        return {};
    // The flock that ran fitted in memory, so one of its size takes its place.
    BuildAndStart(nOldAgents, nOldGroupSize, nOldThreads, &result);
    return WithoutMustExit(kOutOfMemoryText) + ", so a new flock of the former size runs";
}
