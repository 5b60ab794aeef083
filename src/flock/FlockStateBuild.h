// Builds the flock straight into its arrays, on the workers, to the same bits
// as the tree of objects that BuildFlock makes from the same generator state.
//
// Why it can: every body's draws during the build start at a place in the
// sequence with a closed form. The goal draws first; then each leaf group in
// creation order, with its agents, all groups but the last holding G agents;
// then each upper group in creation order; last the root's fresh start. So
// each leaf group, with its agents, and each upper group is built on its own
// from its place, by jumping the generator there.
#pragma once

#include "flock/FlockBuild.h"
#include "flock/FlockState.h"
#include "foundation/WorkerPool.h"

#include <cstdint>
#include <memory>

// Checks and stores the settings as BuildFlock does, chooses the first goal
// and builds the flock of exactly nNumAgents agents into *ppState, leaving the
// calling thread's generator where BuildFlock would. On failure *ppState is
// null and nothing is left behind.
FlockBuildResult BuildFlockState(int32_t nNumAgents, int32_t nGroupSize, WorkerPool& workers,
                                 std::unique_ptr<FlockState>* ppState);
