#include "flock/EntityPools.h"

#include "flock/FlockAgent.h"
#include "flock/FlockGroup.h"

// Defined in this order so that static destruction frees the group pool first,
// then the agent pool.
ObjectPool<FlockAgent> g_AgentPool(10000, false, true);
ObjectPool<FlockGroup> g_GroupPool(1000, false, true);
