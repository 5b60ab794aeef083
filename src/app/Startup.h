// Start-up and exit: reading the settings, building the flock and the panel
// before any window exists, and releasing the program's global objects at
// process exit.
#pragma once

class DebugDraw;
class SettingsFile;
class SkyBox;

extern DebugDraw* g_pDebugDraw;
extern SettingsFile* g_pSettingsFile;
extern SkyBox* g_SkyBox;

// The most agents the settings may ask for: beyond it the per-instance records
// (64 bytes each) would no longer fit one 32-bit buffer size comfortably, and
// no machine shows such a flock at an interactive rate.
constexpr int kMaxAgents = 10000000;

// Reads settings.ini, builds the flock and lays out the panel. A settings error
// shows an "Error" box and posts a quit request with -1, so no window follows.
void InitApp();

// Deletes the flock, the palette and drawer, the settings and the per-instance
// arrays and the sky box.
void OnExit();
