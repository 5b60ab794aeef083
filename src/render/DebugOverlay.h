// The debug pictures: the world's axes, the light and the goal always, and
// with "Draw Debugging" every body's heading and steering force, its wander
// circle and its separation and view spheres as their options ask.
#pragma once

#include "foundation/DebugDraw.h"
#include "platform/d3dx9/d3dx9.h"

#include <vector>

class FlockState;

// The panel's debug options; circles and wandering show only with debugging.
extern bool g_bDrawDebugging;
extern bool g_bDrawCircles;
extern bool g_bDrawWandering;

struct DebugScene
{
    const D3DXVECTOR3* pGoal = nullptr;  // null while the root does not seek
    const FlockState* pFlock = nullptr;  // null while there is no flock
};

void DrawDebugOverlay(IDirect3DDevice9* pDevice, const D3DXMATRIX* pViewProj, const D3DXVECTOR3& vLight,
                      const DebugScene& scene);

// Releases the debug lines' device object; called on every device loss.
void ReleaseDebugOverlay();
