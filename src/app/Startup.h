// Start-up and exit: reading the settings, starting the flock (FlockRun.h) and
// laying out the panel before any window exists, and releasing the program's
// global objects at process exit.
#pragma once

class SettingsFile;
class SkyBox;

extern SettingsFile* g_pSettingsFile;
extern SkyBox* g_SkyBox;

// Reads the run's settings file (RunSettings.h), builds the flock and lays out
// the panel, with the settings' warnings as its note. A settings error shows an "Error" box and posts a quit request
// with -1, so no window follows.
void InitApp();

// Stops the workers, deletes the flock, the palette and drawer, the settings,
// the per-instance arrays and the sky box.
void OnExit();
