// The framework's SDL window and its OpenGL context.
#pragma once

#include "platform/d3d9/d3d9.h"

// Gives the window the mode and size the device asks for (in full screen the
// back buffer takes the desktop's size, written back to pp), creates the
// OpenGL 3.3 core context and shows the window. False after a reported error.
bool DXUTPrepareWindowForDevice(D3DPRESENT_PARAMETERS* pp);

// Windowed: the window takes *pWidth x *pHeight. Full screen: the window
// covers the desktop, whose size is written to *pWidth, *pHeight.
void DXUTApplyWindowMode(bool bWindowed, UINT* pWidth, UINT* pHeight);

// The drawable size of the window, which the back buffer is presented to.
void DXUTGetWindowSize(UINT* pWidth, UINT* pHeight);

void DXUTDestroyWindow();
