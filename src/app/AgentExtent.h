// The agents' extent, measured by the per-instance fill on the workers: each
// range the fill is handed adds its agents to a piece of its own, without
// locks, and the main thread merges the pieces into a sphere that holds every
// agent once the fill is done.
#pragma once

#include "foundation/Vector3.h"
#include "render/FlockFraming.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

// Every range the fill is handed is at least this long but the last, so no two
// ranges start in the same stretch of this many agents: the stretch a range
// starts in names its piece.
constexpr size_t kAgentsPerExtentPiece = 1024;

// Apart from its neighbours' cache lines, since the workers write them at once.
struct alignas(64) AgentExtentPiece
{
    Vector3 vSum;
    // The largest squared distance of an agent from the fill's reference point.
    float fFarthestSq = 0.0f;
    uint32_t nCount = 0;
};

// The pieces for nAgents.
inline size_t ExtentPieceCount(size_t nAgents)
{
    return (nAgents + kAgentsPerExtentPiece - 1) / kAgentsPerExtentPiece;
}

inline void AddToExtentPiece(AgentExtentPiece* pPiece, const Vector3& vPosition, const Vector3& vReference)
{
    pPiece->vSum = pPiece->vSum + vPosition;
    pPiece->fFarthestSq = std::fmax(pPiece->fFarthestSq, (vPosition - vReference).LengthSq());
    ++pPiece->nCount;
}

// The sphere round the agents the pieces saw, centred on their mean. The
// farthest agent from the reference point is no farther from the mean than
// its distance plus the mean's from the reference, whatever point the
// reference is: the nearer it is to the mean, the tighter the sphere.
AgentExtent MergeExtentPieces(const AgentExtentPiece* pPieces, size_t nPieces, const Vector3& vReference);
