// The heads-up panel: a button for full screen, check boxes for the drawing
// options and goal seeking, an invisible camera button worked by C, a
// labelled slider for every steering tunable, and below the sliders the
// buttons that bring back the default weights, save the weights in
// settings.ini and build a new flock from it, and an invisible button worked by
// P that loads the next named preset.
#pragma once

#include "app/NamedPresets.h"
#include "platform/dxut/dxut.h"
#include "platform/dxut/dxut_gui.h"

extern CDXUTDialog g_HUD;
extern CDXUTDialogResourceManager g_DialogResourceManager;

extern bool g_bDrawAgents;

// Attaches the panel to its resource manager and adds every control with the
// current values of the flags and tunables. Needs neither window nor device.
void LayoutPanel();

// Places the panel at the right edge of a back buffer of the size given: the
// layout of the window the program opens in that window and larger ones, a
// narrower and shorter one in smaller windows.
void PlacePanel(int nBackBufferWidth, int nBackBufferHeight);

// Where the panel begins from the left, in client pixels; the back buffer's
// width while the panel is hidden. Text beside the panel keeps left of it.
int PanelLeftEdge(int nBackBufferWidth);

// The note after the start: the preset that --preset loaded, then the warnings
// of the settings read (RunSettingsWarnings) and of the preset, in yellow when
// there is one; no note when there is nothing to tell.
void ShowStartNote(const PresetLoad& preset);

// The panel's event callback: acts on the control ID alone.
void CALLBACK OnGUIEvent(UINT nEvent, int nControlID, CDXUTControl* pControl, void* pUserContext);
