#include "flock/FlockStepper.h"

#include "flock/FlockAgent.h"

#include <algorithm>
#include <new>
#include <unordered_map>

namespace {

constexpr uint64_t kDrawsPerEntity = 3;

// Lists of a level per range handed to a worker: a list of groups is a few
// microseconds of work.
constexpr size_t kListsPerRange = 32;

constexpr uint32_t kNotPlaced = UINT32_MAX;

// Where the step's generator stands before entity number nPreorder draws.
CrtRandJump JumpToEntity(uint64_t nPreorder)
{
    return CrtRandJump::Ahead(kDrawsPerEntity * nPreorder);
}

}  // namespace

FlockStepper::FlockStepper(FlockGroup* pRoot, WorkerPool& workers, uint64_t nEntitiesPerPiece)
    : m_pRoot(pRoot), m_Workers(workers)
{
    if (m_Workers.WorkerCount() == 1)
        return;
    try
    {
        MakeSchedule(nEntitiesPerPiece);
        m_bParallel = !m_Lists.empty();
        m_bVisitsAgents = m_bParallel && PlaceAgentLists();
    }
    catch (const std::bad_alloc&)
    {
        // The walk needs no schedule: every step falls back to it.
        m_Lists = {};
        m_ChildJumps = {};
        m_Pieces = {};
        m_Levels = {};
    }
}

void FlockStepper::MakeSchedule(uint64_t nEntitiesPerPiece)
{
    // The depth-first walk of Update, without recursion: each open group keeps
    // the walk's place among its children and what its list has learnt so far.
    constexpr int kNoLevel = -1;
    struct OpenGroup
    {
        OpenGroup(FlockGroup* pOpened, uint32_t nFirstListBelow) : pGroup(pOpened), nFirstBelow(nFirstListBelow) {}

        FlockGroup* pGroup;
        size_t nNextChild = 0;
        uint64_t nEntitiesBelow = 0;
        uint32_t nFirstBelow;
        size_t nGroupChildren = 0;
        int nHighestChildLevel = kNoLevel;  // among the children's lists that are not pieces
        std::vector<uint64_t> childPreorders;
        std::vector<uint32_t> smallChildLists;  // the children's lists that are pieces
    };
    std::vector<OpenGroup> open;
    std::vector<std::vector<uint32_t>> levelLists;
    uint64_t nNextPreorder = 1;  // the root is entity 0
    open.emplace_back(m_pRoot, 0);

    while (!open.empty())
    {
        OpenGroup& top = open.back();
        FlockEntityList& children = top.pGroup->m_Children;
        if (top.nNextChild < children.size())
        {
            FlockEntity* pChild = children[top.nNextChild++];
            top.childPreorders.push_back(nNextPreorder++);
            if (FlockGroup* pGroup = dynamic_cast<FlockGroup*>(pChild))
            {
                ++top.nGroupChildren;
                open.emplace_back(pGroup, static_cast<uint32_t>(m_Lists.size()));
            }
            continue;
        }

        OpenGroup done = std::move(top);
        open.pop_back();
        done.nEntitiesBelow += done.childPreorders.size();
        OpenGroup* pParent = open.empty() ? nullptr : &open.back();
        if (pParent)
            pParent->nEntitiesBelow += done.nEntitiesBelow;
        if (done.childPreorders.empty())
            continue;

        const uint32_t nList = static_cast<uint32_t>(m_Lists.size());
        SiblingList list{done.pGroup,     JumpToEntity(done.childPreorders.front()), 0, done.nFirstBelow, kNotPlaced,
                         ListKind::Agents};
        if (done.nGroupChildren != 0)
        {
            list.kind = done.nGroupChildren == done.childPreorders.size() ? ListKind::Groups : ListKind::Mixed;
            list.nFirstChildJump = static_cast<uint32_t>(m_ChildJumps.size());
            for (uint64_t nPreorder : done.childPreorders)
                m_ChildJumps.push_back(JumpToEntity(nPreorder));
        }
        m_Lists.push_back(list);

        if (done.nEntitiesBelow < nEntitiesPerPiece)
        {
            // A piece, unless its parent's subtree is small as well and takes it in.
            if (pParent)
                pParent->smallChildLists.push_back(nList);
            else
                m_Pieces.push_back(nList);
            continue;
        }
        // Too large for one piece: the small subtrees below become pieces, and
        // this list steps on the level after its highest child list.
        m_Pieces.insert(m_Pieces.end(), done.smallChildLists.begin(), done.smallChildLists.end());
        const size_t nLevel = static_cast<size_t>(done.nHighestChildLevel + 1);
        if (levelLists.size() <= nLevel)
            levelLists.resize(nLevel + 1);
        levelLists[nLevel].push_back(nList);
        if (pParent)
            pParent->nHighestChildLevel = std::max(pParent->nHighestChildLevel, static_cast<int>(nLevel));
    }

    // Pieces in the order of the walk, which is about the order of their memory.
    std::sort(m_Pieces.begin(), m_Pieces.end());
    for (std::vector<uint32_t>& lists : levelLists)
        m_Levels.push_back(Level{std::move(lists)});
    m_WholeStep = JumpToEntity(nNextPreorder);
}

bool FlockStepper::PlaceAgentLists()
{
    std::unordered_map<const FlockEntity*, uint32_t> listOfFirstAgent;
    size_t nAgentsInLists = 0;
    for (uint32_t i = 0; i < m_Lists.size(); ++i)
    {
        const SiblingList& list = m_Lists[i];
        if (list.kind == ListKind::Mixed)
            return false;
        if (list.kind == ListKind::Agents)
        {
            listOfFirstAgent.emplace(list.pParent->m_Children.front(), i);
            nAgentsInLists += list.pParent->m_Children.size();
        }
    }
    if (nAgentsInLists != g_Agents.size())
        return false;

    for (size_t nAgent = 0; nAgent < g_Agents.size();)
    {
        const auto found = listOfFirstAgent.find(g_Agents[nAgent]);
        if (found == listOfFirstAgent.end())
            return false;
        SiblingList& list = m_Lists[found->second];
        const FlockEntityList& agents = list.pParent->m_Children;
        if (list.nFirstAgent != kNotPlaced || agents.size() > g_Agents.size() - nAgent ||
            !std::equal(agents.begin(), agents.end(), g_Agents.begin() + static_cast<std::ptrdiff_t>(nAgent)))
            return false;
        list.nFirstAgent = static_cast<uint32_t>(nAgent);
        nAgent += agents.size();
    }
    return true;
}

void FlockStepper::Step(float fElapsedTime, FlockEntityList* pRootSiblings, AgentRangeVisitor fnVisitAgents)
{
    if (!IsParallel())
    {
        m_pRoot->Update(fElapsedTime, nullptr, pRootSiblings);
        return;
    }

    const uint32_t nStartState = crt_rand_state();
    if (!m_bVisitsAgents)
        fnVisitAgents = nullptr;
    m_Workers.ForEachRange(m_Pieces.size(), 1, [&](size_t nBegin, size_t nEnd) {
        for (size_t i = nBegin; i < nEnd; ++i)
            StepPiece(m_Pieces[i], fElapsedTime, nStartState, fnVisitAgents);
    });
    for (Level& level : m_Levels)
    {
        m_Workers.ForEachRange(level.lists.size(), kListsPerRange, [&](size_t nBegin, size_t nEnd) {
            for (size_t i = nBegin; i < nEnd; ++i)
                StepList(m_Lists[level.lists[i]], fElapsedTime, nStartState, fnVisitAgents);
        });
    }

    // The root draws first in the walk, from the step's first state; its own
    // steering reads none of its children, so it may come last here.
    crt_srand(nStartState);
    m_pRoot->SteerAmongSiblings(nullptr, pRootSiblings);
    m_pRoot->CentreOnChildrenAndIntegrate(fElapsedTime);
    crt_srand(m_WholeStep.Apply(nStartState));
}

void FlockStepper::StepPiece(uint32_t nList, float fElapsedTime, uint32_t nStartState,
                             AgentRangeVisitor fnVisitAgents) const
{
    for (uint32_t i = m_Lists[nList].nFirstBelow; i <= nList; ++i)
        StepList(m_Lists[i], fElapsedTime, nStartState, fnVisitAgents);
}

void FlockStepper::StepList(const SiblingList& list, float fElapsedTime, uint32_t nStartState,
                            AgentRangeVisitor fnVisitAgents) const
{
    FlockGroup* pParent = list.pParent;
    FlockEntityList& children = pParent->m_Children;
    if (list.kind == ListKind::Agents)
    {
        crt_srand(list.toFirstChild.Apply(nStartState));
        for (size_t i = 0; i < children.size(); ++i)
            children[i]->Update(fElapsedTime, pParent, &children);
        if (fnVisitAgents)
            fnVisitAgents(list.nFirstAgent, list.nFirstAgent + children.size());
        return;
    }

    // The children's own lists have stepped already: a group here only steers,
    // is pulled to its children's new centre and integrates.
    for (size_t i = 0; i < children.size(); ++i)
    {
        crt_srand(m_ChildJumps[list.nFirstChildJump + i].Apply(nStartState));
        FlockGroup* pGroup = list.kind == ListKind::Groups ? static_cast<FlockGroup*>(children[i])
                                                           : dynamic_cast<FlockGroup*>(children[i]);
        if (!pGroup)
        {
            children[i]->Update(fElapsedTime, pParent, &children);
            continue;
        }
        pGroup->SteerAmongSiblings(pParent, &children);
        pGroup->CentreOnChildrenAndIntegrate(fElapsedTime);
    }
}
