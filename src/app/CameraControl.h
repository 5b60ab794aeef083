// The user's hold on the camera beyond the framework camera's own keys: a fly
// speed stepped by the mouse wheel and slowed by Shift, the follow mode on F,
// and the camera's move of every frame, on the real frame time, so that the
// camera still flies while the flock is paused.
#pragma once

#include "platform/dxut/dxut.h"

// Wheel notches away from the start speed, each one doubling (away from the
// user) or halving (toward the user) it.
extern int g_nFlySpeedStep;

// The start speed: 1.3 world half-extents a second.
float StartFlySpeed();
// Units per second at full speed: the start speed after the wheel's steps, a
// tenth of it while Shift is held.
float FlySpeed();

// Moves the fly speed by whole wheel notches, within its steps' range.
void StepFlySpeed(int nNotches);

// The eye at the camera mode's start (C, a device reset); while following,
// the agents seen from the mode's direction.
void ResetCameraView();

// Starts or stops following the flock; either way the eye goes to the
// camera mode's start, from which a following eases in to the agents.
void ToggleFollowFlock();

// The camera's move of the frame: speed, the agents to frame while following
// (they move on by up to the top speed in the flock's elapsed time before they
// are drawn), then the framework camera's own move.
void MoveCamera(float fRealElapsedTime, float fFlockElapsedTime);

// A window message the panel did not take: a turn of the wheel steps the fly
// speed, and every message goes on to the framework camera.
void HandleCameraMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
