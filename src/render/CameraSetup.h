// The view: one first-person camera in one of two modes, an oblique view from a
// corner (turned with the right mouse button) or a view from above, either of
// them free or following the flock.
#pragma once

#include "platform/dxut/dxut_camera.h"

extern CFirstPersonCamera g_Camera;
extern bool g_bAngledCamera;
// While set, the camera orbits the agents and travels with them.
extern bool g_bFollowFlock;

// The projection for a back buffer of the given shape, and the right mouse
// button as the one that turns the view.
void SetCameraProjection(float fAspectRatio);
// The far plane of the projection, never nearer than the start's, so that a
// flock framed from far away is not cut off.
void SetCameraFarPlane(float fFarPlane);

// Puts the eye at the current mode's start position, looking at the world's
// centre, and applies the mode's rotate button and box, with the start's far
// plane.
void ApplyCameraMode();

// Units per second at full speed of the camera's keys.
void SetCameraFlySpeed(float fUnitsPerSecond);
