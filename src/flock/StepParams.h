// Every tunable one step of the flock reads, taken once at the start of the
// step: the panel changes the globals between steps, never during one.
#pragma once

#include "foundation/Vector3.h"

struct StepParams
{
    float fElapsedTime;
    float fViewDistanceSq;
    float fSeparationDistanceSq;       // agents
    float fGroupSeparationDistanceSq;  // groups repel within ten times the agents' distance
    float fSeparationWeight;
    float fCohesionWeight;
    float fAlignmentWeight;
    float fGoalWeight;
    float fWanderWeight;       // agents
    float fGroupWanderWeight;  // groups that have a parent: one and a half times the agents'
    float fWanderRadius;
    float fWanderDistance;
    float fMaxSpeed;
    float fMaxSpeedSq;
    float fWorldSize;
    bool bSeekToGoal;
    Vector3 vGoal;
};

// The tunables as the globals hold them now, for a step of fElapsedTime seconds.
StepParams CurrentStepParams(float fElapsedTime);
