// The frame: the 3D world (debug overlay, star sky, agents) in a first scene,
// then the panel and the text over it in a second.
#pragma once

#include "platform/dxut/dxut.h"

// Draw calls of the current frame: the sky box and every effect pass of every
// agent draw.
extern int g_nDrawCalls;
// The agents the last frame drew as points, those it left out because they
// lay outside the view, and those it drew with the small mesh.
extern int g_nFarAgents;
extern int g_nUnseenAgents;
extern int g_nSmallAgents;

void CALLBACK OnFrameRender(IDirect3DDevice9* pd3dDevice, double fTime, float fElapsedTime, void* pUserContext);
