#include "flock/FlockBuild.h"

#include "flock/FlockAgent.h"
#include "flock/InitialState.h"
#include "flock/SteeringParams.h"
#include "foundation/DebugDraw.h"

#include <algorithm>
#include <memory>
#include <new>

int32_t g_nNumAgents = 0;
FlockGroup* g_pFlockRoot = nullptr;

namespace {

FlockBuildProgressCallback s_pProgressCallback = nullptr;
void* s_pProgressContext = nullptr;

void GiveRandomInitialState(FlockGroup& group)
{
    const GroupStart start = DrawGroupStart();
    group.m_vPosition = start.vPosition;
    group.m_vHeading = start.vHeading;
    group.m_fSpeed = start.fSpeed;
    group.m_vVelocity = start.vVelocity;
    group.m_vSteeringForce = Vector3();
    group.m_nColorIndex = start.nColorIndex;
    group.m_Color = DebugDraw::GetSingleton().ColorFromIndex(static_cast<UINT>(start.nColorIndex));
}

size_t CeilDiv(size_t n, size_t d)
{
    return (n + d - 1) / d;
}

// The nodes of one level that still wait for a parent, and the groups made for
// the level above. Each node is held by exactly one of: the current list, the
// next list, or a group of the next list, so releasing both lists releases
// every node of an unfinished build.
class FlockBuilder
{
public:
    FlockBuilder(int32_t nNumAgents, int32_t nGroupSize) : m_nNumAgents(nNumAgents), m_nGroupSize(nGroupSize) {}
    ~FlockBuilder() { ReleaseUnfinished(); }

    // Whether Build returned null because the progress callback asked it to.
    bool GivenUp() const { return m_bGivenUp; }

    // The root, or null when memory ran out or the build was given up.
    FlockGroup* Build()
    {
        if (!BuildLeafLevel())
            return nullptr;
        while (m_Current.size() > 1)
        {
            if (!BuildUpperLevel())
                return nullptr;
        }
        FlockGroup* pRoot = static_cast<FlockGroup*>(m_Current.back());
        m_Current.clear();
        return pRoot;
    }

private:
    bool BuildLeafLevel()
    {
        m_Current.reserve(CeilDiv(size_t(m_nNumAgents), size_t(m_nGroupSize)));
        // The last leaf group gets only the agents still to be placed, so the
        // flock has exactly the agents the per-instance storage is sized for.
        int32_t nNextReport = kAgentsPerProgressReport;
        for (int32_t nRemaining = m_nNumAgents; nRemaining > 0; nRemaining -= m_nGroupSize)
        {
            FlockGroup* pLeaf = CreateFlockGroup(std::min(nRemaining, m_nGroupSize), true);
            if (!pLeaf)
                return false;
            m_Current.push_back(pLeaf);
            const int32_t nPlaced = m_nNumAgents - std::max(nRemaining - m_nGroupSize, 0);
            if (nPlaced >= nNextReport && nPlaced < m_nNumAgents)
            {
                if (!ReportFlockBuildProgress(nPlaced, m_nNumAgents))
                {
                    m_bGivenUp = true;
                    return false;
                }
                nNextReport = nPlaced + kAgentsPerProgressReport;
            }
        }
        return true;
    }

    // Gathers the current level into groups of at most G, consuming it from the
    // end; false when a group cannot be created.
    bool BuildUpperLevel()
    {
        m_Next.reserve(CeilDiv(m_Current.size(), size_t(m_nGroupSize)));
        FlockGroup* pOpen = nullptr;
        while (!m_Current.empty())
        {
            if (!pOpen || !pOpen->AddChild(m_Current.back()))
            {
                pOpen = CreateFlockGroup(m_nGroupSize, false);
                if (!pOpen)
                    return false;
                m_Next.push_back(pOpen);
                continue;
            }
            m_Current.pop_back();
        }
        m_Current.swap(m_Next);
        m_Next.clear();
        return true;
    }

    void ReleaseUnfinished()
    {
        for (FlockEntity* pNode : m_Current)
            delete pNode;
        for (FlockEntity* pNode : m_Next)
            delete pNode;
        m_Current.clear();
        m_Next.clear();
    }

    int32_t m_nNumAgents;
    int32_t m_nGroupSize;
    FlockEntityList m_Current;
    FlockEntityList m_Next;
    bool m_bGivenUp = false;
};

}  // namespace

FlockGroup* CreateFlockGroup(int nAgents, bool bLeaf)
{
    std::unique_ptr<FlockGroup> pGroup(new FlockGroup);
    if (!pGroup)
        return nullptr;
    GiveRandomInitialState(*pGroup);
    if (bLeaf && !pGroup->Populate(nAgents))
        return nullptr;
    return pGroup.release();
}

FlockBuildResult CheckFlockSettings(int32_t nNumAgents, int32_t nGroupSize)
{
    g_nNumAgents = nNumAgents;
    g_nGroupSize = nGroupSize;
    if (nNumAgents <= 0)
        return FlockBuildResult::BadAgentCount;
    if (nGroupSize < 2)
        return FlockBuildResult::BadGroupSize;
    return FlockBuildResult::Built;
}

bool ReportFlockBuildProgress(int32_t nAgentsPlaced, int32_t nNumAgents)
{
    return !s_pProgressCallback || s_pProgressCallback(nAgentsPlaced, nNumAgents, s_pProgressContext);
}

FlockBuildResult BuildFlock(int32_t nNumAgents, int32_t nGroupSize)
{
    const FlockBuildResult settings = CheckFlockSettings(nNumAgents, nGroupSize);
    if (settings != FlockBuildResult::Built)
        return settings;

    ChooseRandomGoal();

    FlockBuildResult result = FlockBuildResult::GivenUp;
    FlockGroup* pRoot = nullptr;
    if (ReportFlockBuildProgress(0, nNumAgents))
    {
        try
        {
            g_Agents.reserve(size_t(nNumAgents));
            FlockBuilder builder(nNumAgents, nGroupSize);
            pRoot = builder.Build();
            result = pRoot ? FlockBuildResult::Built
                           : (builder.GivenUp() ? FlockBuildResult::GivenUp : FlockBuildResult::OutOfMemory);
        }
        catch (const std::bad_alloc&)
        {
            pRoot = nullptr;
            result = FlockBuildResult::OutOfMemory;
        }
    }
    ReportFlockBuildProgress(nNumAgents, nNumAgents);
    if (!pRoot)
    {
        g_Agents.clear();
        return result;
    }

    // The root starts at a fresh random point, independent of its children.
    GiveRandomInitialState(*pRoot);
    g_pFlockRoot = pRoot;
    return FlockBuildResult::Built;
}

void SetFlockBuildProgressCallback(FlockBuildProgressCallback pCallback, void* pContext)
{
    s_pProgressCallback = pCallback;
    s_pProgressContext = pContext;
}

void DestroyFlock()
{
    delete g_pFlockRoot;
    g_pFlockRoot = nullptr;
    g_Agents.clear();
}
