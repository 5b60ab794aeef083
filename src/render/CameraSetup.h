// The view: one first-person camera in one of two modes, an oblique view from a
// corner (turned with the right mouse button) or a view from above.
#pragma once

#include "platform/dxut/dxut_camera.h"

extern CFirstPersonCamera g_Camera;
extern bool g_bAngledCamera;

// The projection for a back buffer of the given shape, and the right mouse
// button as the one that turns the view.
void SetCameraProjection(float fAspectRatio);

// Puts the eye at the current mode's start position and applies the mode's
// rotate button, box and speeds.
void ApplyCameraMode();
