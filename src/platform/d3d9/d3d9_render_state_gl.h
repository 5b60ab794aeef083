// The OpenGL side of the render states: each state that OpenGL has an
// equivalent for is applied the moment it is set. The others (lighting,
// texture factor, alpha test) are read by the fixed-function emulation at draw
// time, or are kept without effect (fog, the stencil test, shading mode, scissor test).
#pragma once

#include "platform/d3d9/d3d9_types.h"

// Applies one state from the whole table (blending reads several states).
void D3D9ApplyRenderState(D3DRENDERSTATETYPE state, const DWORD* pStates);
// Applies every state of the table.
void D3D9ApplyAllRenderStates(const DWORD* pStates);
