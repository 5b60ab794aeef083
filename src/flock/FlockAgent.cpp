#include "flock/FlockAgent.h"

#include "flock/EntityPools.h"
#include "flock/SteeringParams.h"

std::vector<FlockAgent*> g_Agents;

void FlockAgent::Update(float fElapsedTime, FlockEntity* pParent, FlockEntityList* pSiblings)
{
    Flock(pSiblings, 1.0f, g_fSeparationDistanceSq);
    Wander(g_fWanderWeight);
    // The only tie between an agent and the rest of the flock: a pull, linear in
    // the distance, toward where its group stood before the group integrates.
    m_vSteeringForce = m_vSteeringForce + (pParent->m_vPosition - m_vPosition) * g_fGoalWeight;
    Integrate(fElapsedTime);
}

bool FlockAgent::AddChild(FlockEntity*)
{
    return false;
}

void* FlockAgent::operator new(std::size_t) noexcept
{
    return AllocateOneElement(g_AgentPool);
}

void FlockAgent::operator delete(void* pElement)
{
    g_AgentPool.Release(pElement, 1);
}
