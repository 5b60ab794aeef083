// The agents' half of a step, one function per instruction set: the agents of
// several leaf groups at once, a group in each lane, each with the bits the
// walk of the tree gives.
#pragma once

#include "flock/FlockState.h"
#include "flock/StepParams.h"

#include <cstdint>

// The agents of one leaf group of any size, whose first agent draws from nDrawState.
void StepLeafGroupScalar(FlockState& state, uint32_t nLeaf, uint32_t nDrawState, const StepParams& params);

// The agents of as many leaf groups as the instruction set has lanes (4 for
// SSE2, 8 for AVX2), each holding nCount agents, at most kMaxLaneGroupSize.
typedef void (*LeafGroupsInLanesStep)(FlockState& state, const uint32_t* pLeaves, uint32_t nCount,
                                      const uint32_t* pDrawStates, const StepParams& params);
constexpr uint32_t kMaxLaneGroupSize = 64;
void StepLeafGroupsSse2(FlockState& state, const uint32_t* pLeaves, uint32_t nCount, const uint32_t* pDrawStates,
                        const StepParams& params);
void StepLeafGroupsAvx2(FlockState& state, const uint32_t* pLeaves, uint32_t nCount, const uint32_t* pDrawStates,
                        const StepParams& params);
