// The device's lifecycle inside the framework: every path that resets,
// re-creates or ends the device runs the program's callbacks in the order
// created, reset, (lost, reset)*, lost, destroyed.
#pragma once

#include "platform/win32/win32_types.h"

// Lost, back buffer resized to w x h (and the windowed flag), reset. Nothing
// happens when the back buffer already has that size and mode.
void DXUTResetDevice(UINT nWidth, UINT nHeight, bool bWindowed);

// F3: lost, destroyed, a new device of the other type (HAL or the software
// device) with the same caps, created, reset.
void DXUTToggleSoftwareDevice();

// Lost and destroyed for what the callbacks built, then the device released.
void DXUTReleaseDevice();
