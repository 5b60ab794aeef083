#include "flock/FlockGroup.h"

#include "flock/EntityPools.h"
#include "flock/FlockAgent.h"
#include "flock/InitialState.h"
#include "flock/SteeringParams.h"

int32_t g_nGroupSize = 0;

FlockGroup::~FlockGroup()
{
    for (FlockEntity*& pChild : m_Children)
    {
        delete pChild;
        pChild = nullptr;
    }
}

void FlockGroup::Update(float fElapsedTime, FlockEntity* pParent, FlockEntityList* pSiblings)
{
    SteerAmongSiblings(pParent, pSiblings);
    // The child count is read again before every child.
    for (size_t i = 0; i < m_Children.size(); ++i)
        m_Children[i]->Update(fElapsedTime, this, &m_Children);
    CentreOnChildrenAndIntegrate(fElapsedTime);
}

void FlockGroup::SteerAmongSiblings(FlockEntity* pParent, FlockEntityList* pSiblings)
{
    // Groups repel sibling groups within ten times the agents' separation
    // distance, ten times as hard.
    Flock(pSiblings, 10.0f, 100.0f * (g_fSeparationDistance * g_fSeparationDistance));

    if (pParent)
    {
        m_vSteeringForce = m_vSteeringForce + (pParent->m_vPosition - m_vPosition) * g_fGoalWeight;
        Wander(g_fWanderWeight * 1.5f);
    }
    else
    {
        Wander(20.0f);
        if (g_bSeekToGoal)
            m_vSteeringForce = m_vSteeringForce + (g_vGoal - m_vPosition).Normalized() * 1000.0f;
    }
}

void FlockGroup::CentreOnChildrenAndIntegrate(float fElapsedTime)
{
    // A group without children has no centre to be pulled toward.
    if (!m_Children.empty())
    {
        // Summed in list order, from zero, as the children finished their steps.
        Vector3 vChildSum;
        for (const FlockEntity* pChild : m_Children)
            vChildSum = vChildSum + pChild->m_vPosition;
        const Vector3 vCentre = vChildSum * (1.0f / static_cast<float>(m_Children.size()));
        m_vSteeringForce = m_vSteeringForce + (vCentre - m_vPosition) * g_fGoalWeight;
    }

    Integrate(fElapsedTime);
}

bool FlockGroup::AddChild(FlockEntity* pChild)
{
    if (static_cast<int64_t>(m_Children.size()) >= g_nGroupSize)
        return false;
    m_Children.push_back(pChild);
    return true;
}

bool FlockGroup::Populate(int n)
{
    if (n <= 0)
        return true;

    // Room for every child up front, so that no agent is made that the list
    // could then fail to hold.
    m_Children.reserve(m_Children.size() + static_cast<size_t>(n));

    Vector3 vAgentSum;
    for (int i = 0; i < n; ++i)
    {
        FlockAgent* pAgent = new FlockAgent;
        if (!pAgent)
            return false;

        pAgent->m_vPosition = m_vPosition + DrawAgentOffset();
        pAgent->m_vHeading = m_vHeading;
        pAgent->m_fSpeed = m_fSpeed;
        pAgent->m_vVelocity = pAgent->m_vHeading * pAgent->m_fSpeed;
        pAgent->m_Color = m_Color;
        pAgent->m_nColorIndex = m_nColorIndex;

        m_Children.push_back(pAgent);
        g_Agents.push_back(pAgent);
        vAgentSum = vAgentSum + pAgent->m_vPosition;
    }

    m_vPosition = vAgentSum * (1.0f / static_cast<float>(n));
    return true;
}

void* FlockGroup::operator new(std::size_t) noexcept
{
    return AllocateOneElement(g_GroupPool);
}

void FlockGroup::operator delete(void* pElement)
{
    g_GroupPool.Release(pElement, 1);
}
