#include "flock/SteeringParams.h"

#include "foundation/RandomFloat.h"

float g_fAlignmentWeight = 12.0f;
float g_fSeparationWeight = 788.0f;
float g_fCohesionWeight = 5.0f;
float g_fGoalWeight = 5.0f;
float g_fWanderWeight = 10.0f;
float g_fWanderRadius = 5.0f;
float g_fWanderDistance = 10.0f;
float g_fViewDistance = 50.0f;
float g_fSeparationDistance = 60.0f;
float g_fMaxSpeed = 50.0f;
float g_fWorldSize = 900.0f;
float g_fViewDistanceSq = 2500.0f;
float g_fSeparationDistanceSq = 3600.0f;
float g_fMaxSpeedSq = 2500.0f;

bool g_bSeekToGoal = false;
Vector3 g_vGoal;

void ChooseRandomGoal()
{
    const float m = g_fWorldSize - 100.0f;
    const float x = RandomFloat(0.0f, 2.0f * m) - m;
    const float z = RandomFloat(0.0f, 2.0f * m) - m;
    const float y = RandomFloat(0.0f, 10.0f) - 5.0f;
    g_vGoal.Set(x, y, z);
}
