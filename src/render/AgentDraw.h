// The agents' draw: every agent whose look is a mesh as the normal-mapped mesh
// (the full one or the small one), in its colour, on one of two paths, instanced (one draw call per effect pass
// for all of them) or one agent after another; every agent whose look is a
// point as one point, all of them in one more draw call per pass; unseen
// agents not at all.
#pragma once

#include "render/AgentResources.h"
#include "render/FarAgents.h"

enum class AgentDrawPath
{
    Instanced,
    OneByOne,
};

// The agents' world matrices and colours, nCount of each, and how each is
// drawn (null: every one as a mesh).
struct AgentInstances
{
    const D3DXMATRIX* pMatrices = nullptr;
    const D3DXCOLOR* pColors = nullptr;
    int nCount = 0;
    const AgentLook* pLooks = nullptr;
};

// The record stream 1 carries for one agent.
InstanceData PackInstance(const D3DXMATRIX& mWorld, const D3DXCOLOR& color);

// The point record of a far agent.
PointData PackPoint(const D3DXMATRIX& mWorld, const D3DXCOLOR& color);

// What a draw of the agents did.
struct AgentDrawCount
{
    int nDrawCalls = 0;
    int nFarAgents = 0;     // drawn as points, or left out when points cannot be drawn
    int nUnseenAgents = 0;  // outside the view, not drawn
    int nSmallAgents = 0;   // drawn with the small mesh
};

// Draws the agents with the effect's scene constants as they are set, and
// returns the draw calls it made and how many agents were points and unseen. Nothing is drawn when a resource the path
// needs is missing or the instance buffer cannot be locked; far agents are
// drawn only while the point buffer and its declaration exist.
AgentDrawCount DrawAgents(IDirect3DDevice9* pDevice, const AgentResources& resources, const AgentInstances& instances,
                          AgentDrawPath path);
