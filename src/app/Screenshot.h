// F12: the window's picture, panel and text included, written to a PNG named
// after the local time in the working directory, and a line on screen that
// says where it went, or that it could not be written and why, for two seconds.
#pragma once

#include "platform/win32/win32_types.h"

// Asks for a picture of the next frame drawn.
void RequestScreenshot();

// Called once the frame's picture is complete: writes the picture asked for,
// if any, and counts the message's time down by the frame's real elapsed
// time, so that the message also goes while time is paused.
void TakeRequestedScreenshot(float fRealElapsedTime);

// The line to show this frame; empty when there is none. A frame whose picture
// is about to be taken shows none, so that no picture holds the line of the
// one before.
LPCWSTR ScreenshotMessage();
