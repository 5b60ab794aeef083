// The agents' draw: every agent whose look is a mesh as the normal-mapped mesh
// (the full one or the small one), in its colour, on one of two paths,
// instanced (one draw call per effect pass for all of them) or one agent after
// another; every agent whose look is a
// point as one point, all of them in one more draw call per pass, or, when
// they have been splatted, as the splat's one pass; unseen agents not at all.
#pragma once

#include "render/AgentResources.h"
#include "render/AgentSplat.h"
#include "render/FarAgents.h"

#include <cstddef>

enum class AgentDrawPath
{
    Instanced,
    OneByOne,
};

// Runs fnPiece(pPiece, nBegin, nEnd) on disjoint pieces of nGrain agents (the
// last one shorter) that together cover [0, nCount), perhaps on several threads
// at once, and returns when all are done.
struct PieceRunner
{
    typedef void (*PieceFunction)(void* pPiece, size_t nBegin, size_t nEnd);
    void (*fnRun)(void* pContext, size_t nCount, size_t nGrain, PieceFunction fnPiece, void* pPiece) = nullptr;
    void* pContext = nullptr;
};

// How many agents have each look.
struct LookCounts
{
    int nMeshes = 0;
    int nSmall = 0;
    int nPoints = 0;
    int nUnseen = 0;
};

// The agents one piece of the records' packing covers: enough to outweigh
// handing it to a worker, few enough that every worker gets several.
constexpr size_t kAgentsPerPackPiece = 16384;

inline size_t PackPieceCount(int nAgents)
{
    return (static_cast<size_t>(nAgents) + kAgentsPerPackPiece - 1) / kAgentsPerPackPiece;
}

// The agents' world matrices and colours, nCount of each, and how each is
// drawn (null: every one as a mesh).
struct AgentInstances
{
    const D3DXMATRIX* pMatrices = nullptr;
    const D3DXCOLOR* pColors = nullptr;
    int nCount = 0;
    const AgentLook* pLooks = nullptr;
    // With both, the records are counted and packed in pieces of
    // kAgentsPerPackPiece on the runner, each piece's counts kept in
    // pPieceCounts (PackPieceCount(nCount) of them); otherwise in one piece on
    // the calling thread.
    PieceRunner runner = {};
    LookCounts* pPieceCounts = nullptr;
    // The far agents splatted this frame, drawn while the resources hold the
    // splat texture.
    const AgentSplat* pSplat = nullptr;
};

// The record stream 1 carries for one agent.
InstanceData PackInstance(const D3DXMATRIX& mWorld, const D3DXCOLOR& color);

// The point record of a far agent.
PointData PackPoint(const D3DXMATRIX& mWorld, const D3DXCOLOR& color);

// What a draw of the agents did.
struct AgentDrawCount
{
    int nDrawCalls = 0;
    int nFarAgents = 0;     // drawn as points or splatted, or left out when neither can be drawn
    int nUnseenAgents = 0;  // outside the view, not drawn
    int nSmallAgents = 0;   // drawn with the small mesh
};

// Draws the agents with the effect's scene constants as they are set, and
// returns the draw calls it made and how many agents were far and unseen.
// Nothing is drawn when a resource the path needs is missing, and no mesh when
// the instance buffer cannot be locked; far agents are drawn as points while
// the point buffer and its declaration exist, and as the splat while its
// texture and the point declaration do.
AgentDrawCount DrawAgents(IDirect3DDevice9* pDevice, const AgentResources& resources, const AgentInstances& instances,
                          AgentDrawPath path);
