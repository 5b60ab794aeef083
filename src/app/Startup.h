// Start-up and exit: reading the settings, building the flock and the panel
// before any window exists, and releasing the program's global objects at
// process exit.
#pragma once

#include "config/StartupSettings.h"

class FlockStepper;
class SettingsFile;
class SkyBox;
class WorkerPool;

extern SettingsFile* g_pSettingsFile;
extern SkyBox* g_SkyBox;
// The threads that step the flock and fill the per-instance arrays, and the
// schedule of the flock they step; both exist while the flock does.
extern WorkerPool* g_pWorkerPool;
extern FlockStepper* g_pFlockStepper;
// How far agents are drawn, as the settings last read say.
extern FarAgentsMode g_FarAgentsMode;

// Whether this frame draws far agents as points: the mode for the flock there is.
bool FarAgentsAsPoints();

// Starts nThreads workers (0: one per hardware thread; 1: the step is the
// root's own Update on the calling thread) and the stepper of the built flock.
void StartFlockWorkers(int nThreads);
// Releases the stepper and the workers; call before the flock is deleted.
void StopFlockWorkers();

// Reads the run's settings file (RunSettings.h), builds the flock and lays out
// the panel. A settings error shows an "Error" box and posts a quit request
// with -1, so no window follows.
void InitApp();

// Stops the workers, deletes the flock, the palette and drawer, the settings and the per-instance
// arrays and the sky box.
void OnExit();
