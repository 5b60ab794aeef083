// Start-up and exit: reading the settings, building the flock and the panel
// before any window exists, and releasing the program's global objects at
// process exit.
#pragma once

#include "config/StartupSettings.h"
#include "flock/FlockBuild.h"

#include <cstdint>

class FlockStepper;
class SettingsFile;
class SkyBox;
class WorkerPool;

extern SettingsFile* g_pSettingsFile;
extern SkyBox* g_SkyBox;
// The threads that build and step the flock and fill the per-instance arrays,
// and the flock's stepper; both exist while the flock (g_pFlock) does.
extern WorkerPool* g_pWorkerPool;
extern FlockStepper* g_pFlockStepper;
// How far agents are drawn, as the settings last read say.
extern FarAgentsMode g_FarAgentsMode;

// Whether this frame draws far agents as points: the mode for the flock there is.
bool FarAgentsAsPoints();

// Releases the running flock, then starts nThreads workers (0: one per
// hardware thread; 1: everything on the calling thread), builds the flock of
// the two settings on them into g_pFlock and makes its stepper. On failure
// there is no flock, no stepper and no worker.
FlockBuildResult StartFlock(int32_t nNumAgents, int32_t nGroupSize, int nThreads);
// Releases the stepper, the flock and the workers.
void StopFlock();

// Reads the run's settings file (RunSettings.h), builds the flock and lays out
// the panel. A settings error shows an "Error" box and posts a quit request
// with -1, so no window follows.
void InitApp();

// Stops the workers, deletes the flock, the palette and drawer, the settings,
// the per-instance arrays and the sky box.
void OnExit();
