// The framework's SDL window and its OpenGL context.
#pragma once

#include "platform/d3d9/d3d9.h"

// Gives the window the mode and size the device asks for (in full screen the
// back buffer takes the desktop's size, written back to pp), creates the
// OpenGL 3.3 core context and shows the window. False after a reported error.
bool DXUTPrepareWindowForDevice(D3DPRESENT_PARAMETERS* pp);

// Windowed: the window asks for *pWidth x *pHeight. Full screen: the window
// asks to cover the desktop. Either way the size the window then really has
// is written to *pWidth, *pHeight.
void DXUTApplyWindowMode(bool bWindowed, UINT* pWidth, UINT* pHeight);

// The size the window really has, which the back buffer is presented to. On
// X11 it is asked of the X server: SDL records the size it asked for, and a
// full-screen request that no window manager carries out leaves the window
// smaller than that record.
void DXUTGetWindowSize(UINT* pWidth, UINT* pHeight);

// The size to present to in every frame: on X11 the size last asked of the X
// server, since the window's size changes only at a mode change or a size
// event, which ask again; without a round trip to the server a frame.
void DXUTGetPresentSize(UINT* pWidth, UINT* pHeight);

void DXUTDestroyWindow();
