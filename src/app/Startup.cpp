/*
 * Brings the program up in one pass and takes it down again, with the settings file and sky box
 * shared as globals. InitApp goes from settings to tunables, preset, flock and panel, and a failed
 * step returns at once, so that later steps can rely on earlier ones. OnExit stops the flock
 * before it deletes the globals.
 */
#include "app/Startup.h"

#include "app/AddressSpaceFit.h"
#include "app/AgentRenderer.h"
#include "app/BuildProgress.h"
#include "app/FlockRun.h"
#include "app/NamedPresets.h"
#include "app/Panel.h"
#include "app/ProgramOptions.h"
#include "app/RunSettings.h"
#include "app/TunablePresets.h"
#include "config/SettingsFile.h"
#include "config/StartupSettings.h"
#include "flock/FlockSeed.h"
#include "foundation/DebugDraw.h"
#include "platform/dxut/dxut_stop_signals.h"
#include "platform/win32/wide_text.h"
#include "render/DebugOverlay.h"
#include "render/SkyBox.h"

#include <cstdio>
#include <string>

SettingsFile* g_pSettingsFile = nullptr;
// Made during static initialization, so its constructor runs before main, unlike the objects
// InitApp makes.
SkyBox* g_SkyBox = new SkyBox;

namespace {

// The quit is only posted and control comes back, so the caller must return to skip the rest of
// the start.
void ShowStartupError(const std::string& text)
{
    MessageBoxW(DXUTGetHWND(), WideFromUtf8(text).c_str(), L"Error", 0);
    PostQuitMessage(-1);
}

}  // namespace

void InitApp()
{
    g_pDebugDraw = new DebugDraw;
    g_pSettingsFile = new SettingsFile;
    const SettingsProblem loadProblem = LoadRunSettingsFile(&SettingsFile::GetSingleton());
    if (loadProblem.Exists())
    {
        ShowStartupError(loadProblem.StartupText());
        return;
    }

    StartupSettings settings;
    const SettingsProblem problem = ReadRunStartupSettings(*g_pSettingsFile, &settings);
    g_nGroupSize = settings.nGroupSize;
    g_FarAgentsMode = settings.farAgents;
    if (problem.Exists())
    {
        ShowStartupError(problem.StartupText());
        return;
    }
    // Before the build: new groups cruise at the maximum speed.
    ApplyTunablePresets(*g_pSettingsFile);
    PresetLoad preset;
    // Follows the file's weights, so that a value both set ends as the preset's.
    if (!g_ProgramOptions.presetName.empty())
        preset = ApplyPreset(g_ProgramOptions.preset);
    ShowFlockBuildProgress();
    // Has to be read before StartFlock takes its memory, for the shortfall check below.
    const uint64_t nAddressSpaceBeforeFlock = AvailableAddressSpace();
    SetFlockBuildGivesUpOnStop(true);
    // The default seed is the state the generator starts in: a run given no
    // seed builds the flock it always has.
    const FlockBuildResult result = StartFlock(settings.nNumAgents, settings.nGroupSize, settings.nThreads,
                                               settings.nSeed.value_or(kDefaultFlockSeed));
    // Cleared before the result is looked at, so that no return below leaves it on.
    SetFlockBuildGivesUpOnStop(false);
    if (result == FlockBuildResult::GivenUp)
    {
        // A stop signal: no window follows, and the run ends with its status.
        DXUTPostQuitOnStopSignal();
        return;
    }
    // Every result but Built and GivenUp is reported as out of memory.
    if (result != FlockBuildResult::Built)
    {
        ShowStartupError(SettingsProblem{kOutOfMemoryReason}.StartupText());
        return;
    }
    const std::string shortfall = AddressSpaceShortfall(settings.nNumAgents, nAddressSpaceBeforeFlock);
    if (!shortfall.empty())
    {
        ShowStartupError(SettingsProblem{shortfall}.StartupText());
        return;
    }
    LayoutPanel();
    ShowStartNote(preset);
}

void OnExit()
{
    const std::string metricsError = CloseMetricsLog();
    if (!metricsError.empty())
        std::fprintf(stderr, "veloran: %s\n", metricsError.c_str());
    // Precedes the deletes, so that no worker still runs when the globals go.
    StopFlock();
    delete g_pDebugDraw;
    g_pDebugDraw = nullptr;
    delete g_pSettingsFile;
    g_pSettingsFile = nullptr;
    FreeAgentInstances();
    delete g_SkyBox;
    g_SkyBox = nullptr;
}
