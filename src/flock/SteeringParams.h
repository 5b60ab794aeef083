// The tunables that govern every agent and group, the goal of the root group and
// its switch. The panel changes the tunables while the simulation runs; whoever
// changes a base value also stores its square.
#pragma once

#include "foundation/Vector3.h"

// The built-in values of the eight tunables the panel sets, which the panel's
// "Default weights" button brings back.
constexpr float kDefaultAlignmentWeight = 12.0f;
constexpr float kDefaultSeparationWeight = 788.0f;
constexpr float kDefaultCohesionWeight = 5.0f;
constexpr float kDefaultGoalWeight = 5.0f;
constexpr float kDefaultWanderWeight = 10.0f;
constexpr float kDefaultViewDistance = 50.0f;
constexpr float kDefaultSeparationDistance = 60.0f;
constexpr float kDefaultMaxSpeed = 50.0f;

extern float g_fAlignmentWeight;
extern float g_fSeparationWeight;
extern float g_fCohesionWeight;
extern float g_fGoalWeight;
extern float g_fWanderWeight;
extern float g_fWanderRadius;
extern float g_fWanderDistance;
extern float g_fViewDistance;
extern float g_fSeparationDistance;
extern float g_fMaxSpeed;
extern float g_fWorldSize;  // half the edge of the world cube
extern float g_fViewDistanceSq;
extern float g_fSeparationDistanceSq;
extern float g_fMaxSpeedSq;

extern bool g_bSeekToGoal;
extern Vector3 g_vGoal;

// A random goal at least 100 units inside the walls on x and z, and within 5
// units of the horizontal plane through the origin.
void ChooseRandomGoal();
