/*
 * Instantiates the lane template with eight-float registers, so one call steps eight leaf groups
 * together.
 */
#include "flock/LanesAvx2.h"

#include "flock/AgentListKernel.h"
#include "flock/LeafGroupStep.h"

void StepLeafGroupsAvx2(FlockState& state, const uint32_t* pLeaves, uint32_t nCount, const uint32_t* pDrawStates,
                        const StepParams& params)
{
    StepLeafGroupsInLanes<Avx2Lanes>(state, pLeaves, nCount, pDrawStates, params);
}
