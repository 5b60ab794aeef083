// The heads-up panel: a button for full screen, check boxes for the drawing
// options and goal seeking, an invisible camera button worked by C, and a
// labelled slider for every steering tunable.
#pragma once

#include "platform/dxut/dxut.h"
#include "platform/dxut/dxut_gui.h"

extern CDXUTDialog g_HUD;
extern CDXUTDialogResourceManager g_DialogResourceManager;

extern bool g_bDrawAgents;

// Attaches the panel to its resource manager and adds every control with the
// current values of the flags and tunables. Needs neither window nor device.
void LayoutPanel();

// The panel's event callback: acts on the control ID alone.
void CALLBACK OnGUIEvent(UINT nEvent, int nControlID, CDXUTControl* pControl, void* pUserContext);
