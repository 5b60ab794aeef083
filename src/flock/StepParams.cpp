/*
 * Copies the global tunables into one StepParams and derives the two values that apply to groups
 * alone, so a step works from a single consistent set.
 */
#include "flock/StepParams.h"

#include "flock/SteeringParams.h"

StepParams CurrentStepParams(float fElapsedTime)
{
    StepParams params;
    params.fElapsedTime = fElapsedTime;
    params.fViewDistanceSq = g_fViewDistanceSq;
    params.fSeparationDistanceSq = g_fSeparationDistanceSq;
    // Ten times the distance is a hundred times its square: 60 gives 360000, which is 600 squared.
    params.fGroupSeparationDistanceSq = 100.0f * (g_fSeparationDistance * g_fSeparationDistance);
    params.fSeparationWeight = g_fSeparationWeight;
    params.fCohesionWeight = g_fCohesionWeight;
    params.fAlignmentWeight = g_fAlignmentWeight;
    params.fGoalWeight = g_fGoalWeight;
    params.fWanderWeight = g_fWanderWeight;
    // The default weight of 10 becomes 15.
    params.fGroupWanderWeight = g_fWanderWeight * 1.5f;
    params.fWanderRadius = g_fWanderRadius;
    params.fWanderDistance = g_fWanderDistance;
    params.fMaxSpeed = g_fMaxSpeed;
    params.fMaxSpeedSq = g_fMaxSpeedSq;
    params.fWorldSize = g_fWorldSize;
    params.bSeekToGoal = g_bSeekToGoal;
    params.vGoal = g_vGoal;
    return params;
}
