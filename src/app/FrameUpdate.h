// The per-frame update and the input callbacks: the camera moves, the flock
// advances by the frame's elapsed time, and every agent becomes a world matrix
// and a colour for the renderer.
#pragma once

#include "platform/d3dx9/d3dx9_math.h"
#include "platform/dxut/dxut.h"
#include "render/FarAgents.h"

struct Vector3;

// The per-instance storage, g_nInstanceCapacity entries each (0 while it does
// not exist): written by the frame move, read by the frame render.
extern IDirect3DVertexBuffer9* g_pInstanceVB;
extern D3DXMATRIX* g_InstanceMatrices;
extern D3DXCOLOR* g_InstanceColors;
extern AgentLook* g_InstanceLooks;  // how each agent is drawn
// The far agents' points; exists only while far agents are drawn as points.
extern IDirect3DVertexBuffer9* g_pPointVB;
extern int g_nInstanceCapacity;
extern bool g_bRebuildInstanceData;

extern bool g_bShowHelp;
extern bool g_bShowStats;
extern bool g_bShowKeyHelp;  // H: the second help page, every key and mouse action

// The world matrix of a body: its x axis along the heading, y along the
// up vector that stays at right angles to it, placed at its position.
D3DXMATRIX InstanceMatrix(const Vector3& vHeading, const Vector3& vPosition);

// Frees the per-instance arrays.
void FreeInstanceArrays();

void CALLBACK OnFrameMove(IDirect3DDevice9* pd3dDevice, double fTime, float fElapsedTime, void* pUserContext);
LRESULT CALLBACK MsgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam, bool* pbNoFurtherProcessing,
                         void* pUserContext);
void CALLBACK KeyboardProc(UINT nChar, bool bKeyDown, bool bAltDown, void* pUserContext);
