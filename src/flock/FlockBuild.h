// Builds the flock tree bottom-up from the agent count and the group size:
// leaf groups of agents, groups of groups above them, up to one root.
#pragma once

#include "flock/FlockGroup.h"

#include <cstdint>

extern int32_t g_nNumAgents;
// The root of the flock; it owns the whole tree. Null until a build succeeds.
extern FlockGroup* g_pFlockRoot;

enum class FlockBuildResult
{
    Built,
    BadAgentCount,  // the agent count is not positive
    BadGroupSize,   // a group size below 2 could never gather the levels into one root
    OutOfMemory,    // a pool or a list could not get memory
    GivenUp,        // the progress callback asked for the build to end
};

// Told how far a build has got: called with 0 when a build starts, every few
// ten thousand agents placed, and with nNumAgents when the build ends, built,
// given up or out of memory, on the thread that builds. Returning false gives
// the build up: it unwinds as when memory runs out and returns GivenUp (the
// answer to the last call, at the end, is not looked at).
typedef bool (*FlockBuildProgressCallback)(int32_t nAgentsPlaced, int32_t nNumAgents, void* pContext);
// One callback for every later build; null for none.
void SetFlockBuildProgressCallback(FlockBuildProgressCallback pCallback, void* pContext);
// Tells the callback, if there is one; false when it asks to give the build up.
bool ReportFlockBuildProgress(int32_t nAgentsPlaced, int32_t nNumAgents);

// Agents placed between two reports: often enough for a smooth percentage,
// rarely enough to cost nothing beside the build.
constexpr int32_t kAgentsPerProgressReport = 1 << 16;

// Stores the two settings in g_nNumAgents and g_nGroupSize; Built when a flock
// can be built of them, otherwise why not.
FlockBuildResult CheckFlockSettings(int32_t nNumAgents, int32_t nGroupSize);

// A new group with a random initial state; with bLeaf set it is filled with
// nAgents new agents. Null, with nothing left behind, when memory runs out.
FlockGroup* CreateFlockGroup(int nAgents, bool bLeaf);

// Stores the two settings in g_nNumAgents and g_nGroupSize, rejects values the
// build cannot work with, chooses the first goal and builds a tree of exactly nNumAgents agents under
// g_pFlockRoot. On any failure g_pFlockRoot is null, g_Agents is empty and every
// element is back in its pool. Requires that no flock exists.
FlockBuildResult BuildFlock(int32_t nNumAgents, int32_t nGroupSize);

// Deletes the tree (every agent and group goes back to its pool) and empties
// g_Agents.
void DestroyFlock();
