/*
 * Hands one leaf group to the agent kernel: its run of children, its position as plain floats and
 * its draw state.
 */
#include "flock/AgentListKernel.h"
#include "flock/LeafGroupStep.h"

void StepLeafGroupScalar(FlockState& state, uint32_t nLeaf, uint32_t nDrawState, const StepParams& params)
{
    const FlockGroupLinks& leaf = state.Group(nLeaf);
    BodyArrays agents(state, leaf.nFirstChild);
    const Vector3 vGroup = state.Position(nLeaf);
    StepAgentLists(agents, leaf.nChildCount, Vec3<float>{vGroup.x, vGroup.y, vGroup.z}, nDrawState, params);
}
