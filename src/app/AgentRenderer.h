// The agents' drawing and everything it holds: the mesh with its textures and
// vertex declarations, the effect, the instance and point buffers, and the
// per-instance arrays the frame move fills. This file alone makes, resets,
// loses and destroys them; the device callbacks and the frame only call the
// functions below.
#pragma once

#include "app/AgentExtent.h"
#include "config/StartupSettings.h"
#include "render/AgentDraw.h"
#include "render/AgentResources.h"
#include "render/SceneView.h"

#include <cstddef>

class FlockState;
struct Vector3;

// The agent mesh's triangles and the small mesh's (0 while the mesh is its own
// small mesh: no agent is then counted as a small one), for the statistics.
extern DWORD g_dwNumMeshFaces;
extern DWORD g_dwNumSmallMeshFaces;

// Once a device without vertex shader 3.0 has been considered, agents are
// drawn one by one for the rest of the run.
extern bool g_bUseInstancing;
// Set when the flock has been built again: the next frame move fits the
// buffers and arrays to the new flock.
extern bool g_bRebuildInstanceData;

// The vertex declarations, which live from the device's creation to its
// destruction, and whether the device rasterises in software.
HRESULT CreateAgentRenderer(IDirect3DDevice9* pDevice);
// The mesh, its textures and the effect from the media files, then the buffers
// and arrays for the flock there is.
HRESULT ResetAgentRenderer(IDirect3DDevice9* pDevice);
void LoseAgentRenderer();
void DestroyAgentRenderer();
// Frees the per-instance arrays, at exit.
void FreeAgentInstances();

// How this frame draws far agents: the mode for the flock there is on this
// device.
FarAgentsDrawing FarAgentsDrawingOfFrame();

// The instance buffer, the point buffer (while far agents are points), the
// splat image and texture of the back buffer's size (while they are splatted)
// and the per-instance arrays sized for the flock there is, unless those there
// already fit it. On failure no agent is drawn, rather than one written past
// an end.
HRESULT FitAgentRendererToFlock(IDirect3DDevice9* pDevice);
// The per-instance arrays alone, for a move of the flock without a device.
void FitAgentInstances(int nAgents);

// The world matrix of a body: its x axis along the heading, y along the
// up vector that stays at right angles to it, placed at its position.
D3DXMATRIX InstanceMatrix(const Vector3& vHeading, const Vector3& vPosition);

// What one frame's fill reads: the flock, how each agent is drawn for this
// frame's camera, the palette's colours by index, the arrays it writes, the
// splat its far agents go to (null unless they are splatted), and the pieces
// it measures the agents' extent in, from the reference point.
struct AgentFill
{
    const FlockState* pFlock = nullptr;
    AgentLookTest lookTest;
    D3DXCOLOR colors[8];
    D3DXMATRIX* pMatrices = nullptr;
    D3DXCOLOR* pColors = nullptr;
    AgentLook* pLooks = nullptr;
    size_t nCapacity = 0;
    const AgentSplat* pSplat = nullptr;
    AgentExtentPiece* pExtentPieces = nullptr;
    Vector3 vExtentReference;
};

// The fill of this frame, for the camera's view and projection, with its
// extent pieces emptied, and an emptied splat image for it when far agents are
// splatted.
AgentFill MakeAgentFill(const FlockState& flock);
// Fills the records of the agents [nBegin, nEnd) as far as the arrays reach,
// and adds them to the extent piece of the range; pFill is an AgentFill. Runs
// on the workers, each on its own range, at least kAgentsPerExtentPiece long
// unless it ends the flock.
void FillAgentRange(void* pFill, size_t nBegin, size_t nEnd);
// Once every range is filled: the sphere round the agents, from the pieces.
void GatherAgentExtent(const AgentFill& fill);
// The sphere round the agents as the last fill found them; not known before
// the first fill, or while the arrays do not cover the flock.
const AgentExtent& AgentExtentOfLastFill();

// The effect's constants of this frame's view, while the effect exists.
void SetAgentSceneConstants(const SceneView& view);
// Draws the agents on the path the device allows; nothing when the arrays do
// not cover every agent.
AgentDrawCount DrawAgentsOfFrame(IDirect3DDevice9* pDevice);
