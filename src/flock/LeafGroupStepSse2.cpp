/*
 * Instantiates the lane template with four-float registers, so one call steps four leaf groups
 * together.
 */
#include "flock/LanesSse2.h"

#include "flock/AgentListKernel.h"
#include "flock/LeafGroupStep.h"

void StepLeafGroupsSse2(FlockState& state, const uint32_t* pLeaves, uint32_t nCount, const uint32_t* pDrawStates,
                        const StepParams& params)
{
    StepLeafGroupsInLanes<Sse2Lanes>(state, pLeaves, nCount, pDrawStates, params);
}
