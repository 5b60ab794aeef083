// The two pools from which every agent and every group is allocated.
#pragma once

#include "flock/ObjectPool.h"

class FlockAgent;
class FlockGroup;

extern ObjectPool<FlockAgent> g_AgentPool;
extern ObjectPool<FlockGroup> g_GroupPool;
