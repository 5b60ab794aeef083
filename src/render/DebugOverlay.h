// The debug pictures: the world's axes, the light and the goal always, and
// with "Draw Debugging" every body's heading and steering force, its wander
// circle and its separation and view spheres as their options ask.
#pragma once

#include "platform/d3dx9/d3dx9.h"

#include <vector>

class DebugDraw;
class FlockState;

// The drawer every debug picture goes through; the program creates it at
// start-up and deletes it at exit.
extern DebugDraw* g_pDebugDraw;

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
