// The view: one first-person camera in one of two modes, an oblique view from a
// corner (turned with the right mouse button) or a view from above, either of
// them free or following the flock.
#pragma once

#include "platform/dxut/dxut_camera.h"

extern CFirstPersonCamera g_Camera;
extern bool g_bAngledCamera;
// While set, the camera orbits the root group and travels with it.
extern bool g_bFollowFlock;

// The projection for a back buffer of the given shape, and the right mouse
// button as the one that turns the view.
void SetCameraProjection(float fAspectRatio);

// Puts the eye at the current mode's start position and applies the mode's
// rotate button and box. Following the flock, the start looks at the root
// group from the mode's direction, from far enough to show every agent.
void ApplyCameraMode();

// Units per second at full speed of the camera's keys.
void SetCameraFlySpeed(float fUnitsPerSecond);
