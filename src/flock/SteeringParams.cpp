/*
 * Holds the live tunables, which start at the defaults, and picks random goals from the current
 * world size.
 */
#include "flock/SteeringParams.h"

#include "foundation/RandomFloat.h"

float g_fAlignmentWeight = kDefaultAlignmentWeight;
float g_fSeparationWeight = kDefaultSeparationWeight;
float g_fCohesionWeight = kDefaultCohesionWeight;
float g_fGoalWeight = kDefaultGoalWeight;
float g_fWanderWeight = kDefaultWanderWeight;
float g_fWanderRadius = 5.0f;
float g_fWanderDistance = 10.0f;
float g_fViewDistance = kDefaultViewDistance;
float g_fSeparationDistance = kDefaultSeparationDistance;
float g_fMaxSpeed = kDefaultMaxSpeed;
float g_fWorldSize = 900.0f;
// The squares are separate variables, not recomputed on use, so they must change together with
// their bases.
float g_fViewDistanceSq = kDefaultViewDistance * kDefaultViewDistance;
float g_fSeparationDistanceSq = kDefaultSeparationDistance * kDefaultSeparationDistance;
float g_fMaxSpeedSq = kDefaultMaxSpeed * kDefaultMaxSpeed;

bool g_bSeekToGoal = false;
Vector3 g_vGoal;

void ChooseRandomGoal()
{
    // With a world size of 900, m is 800 and x and z fall between -800 and 800.
    const float m = g_fWorldSize - 100.0f;
    const float x = RandomFloat(0.0f, 2.0f * m) - m;
    const float z = RandomFloat(0.0f, 2.0f * m) - m;
    const float y = RandomFloat(0.0f, 10.0f) - 5.0f;
    g_vGoal.Set(x, y, z);
}
