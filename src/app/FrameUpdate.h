// The per-frame update and the input callbacks: the camera moves, the flock
// advances by the frame's elapsed time, and every agent's record is filled for
// the agents' renderer.
#pragma once

#include "platform/d3dx9/d3dx9_math.h"
#include "platform/dxut/dxut.h"

extern bool g_bShowHelp;
extern bool g_bShowStats;
extern bool g_bShowKeyHelp;  // H: the second help page, every key and mouse action

// Whether the text has its dark backing: by default where far agents are drawn
// as points (large flocks, whose bright mass the text lies over), from the
// first B on as B last left it.
bool TextBackingShown();

// Whether the plot of the flock's measures shows: M shows it and hides it.
bool MetricsPlotShown();

void CALLBACK OnFrameMove(IDirect3DDevice9* pd3dDevice, double fTime, float fElapsedTime, void* pUserContext);
LRESULT CALLBACK MsgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam, bool* pbNoFurtherProcessing,
                         void* pUserContext);
void CALLBACK KeyboardProc(UINT nChar, bool bKeyDown, bool bAltDown, void* pUserContext);
