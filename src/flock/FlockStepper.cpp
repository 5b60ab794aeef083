#include "flock/FlockStepper.h"

#include <algorithm>
#include <new>

namespace {

constexpr uint64_t kDrawsPerEntity = 3;

// About this many children per piece of work: enough to outweigh handing the
// piece to a worker, few enough that every worker gets its share.
constexpr size_t kChildrenPerPiece = 512;

// Where the step's generator stands before entity number nPreorder draws.
CrtRandJump JumpToEntity(uint64_t nPreorder)
{
    return CrtRandJump::Ahead(kDrawsPerEntity * nPreorder);
}

}  // namespace

FlockStepper::FlockStepper(FlockGroup* pRoot, WorkerPool& workers) : m_pRoot(pRoot), m_Workers(workers)
{
    if (m_Workers.WorkerCount() == 1)
        return;
    try
    {
        MakeSchedule();
    }
    catch (const std::bad_alloc&)
    {
        // The walk needs no schedule: every step falls back to it.
        m_Levels = {};
        m_ChildJumps = {};
    }
}

void FlockStepper::MakeSchedule()
{
    // The depth-first walk of Update, without recursion: each open group keeps
    // the walk's place among its children and what its list has learnt so far.
    struct OpenGroup
    {
        FlockGroup* pGroup;
        size_t nNextChild;
        size_t nListLevel;
        size_t nGroupChildren;
        std::vector<uint64_t> childPreorders;
    };
    std::vector<OpenGroup> open;
    uint64_t nNextPreorder = 1;  // the root is entity 0
    open.push_back(OpenGroup{m_pRoot, 0, 0, 0, {}});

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
                open.push_back(OpenGroup{pGroup, 0, 0, 0, {}});
            }
            continue;
        }

        OpenGroup done = std::move(top);
        open.pop_back();
        if (done.childPreorders.empty())
            continue;

        SiblingList list{done.pGroup, JumpToEntity(done.childPreorders.front()), 0, ListKind::Agents};
        if (done.nGroupChildren != 0)
        {
            list.kind = done.nGroupChildren == done.childPreorders.size() ? ListKind::Groups : ListKind::Mixed;
            list.nFirstChildJump = static_cast<uint32_t>(m_ChildJumps.size());
            for (uint64_t nPreorder : done.childPreorders)
                m_ChildJumps.push_back(JumpToEntity(nPreorder));
        }
        if (m_Levels.size() <= done.nListLevel)
            m_Levels.resize(done.nListLevel + 1);
        m_Levels[done.nListLevel].lists.push_back(list);

        if (!open.empty())
            open.back().nListLevel = std::max(open.back().nListLevel, done.nListLevel + 1);
    }

    for (Level& level : m_Levels)
    {
        size_t nChildren = 0;
        for (const SiblingList& list : level.lists)
            nChildren += list.pParent->m_Children.size();
        const size_t nPerList = std::max<size_t>(1, nChildren / std::max<size_t>(1, level.lists.size()));
        level.nGrain = std::max<size_t>(1, kChildrenPerPiece / nPerList);
    }
    m_WholeStep = JumpToEntity(nNextPreorder);
}

void FlockStepper::Step(float fElapsedTime, FlockEntityList* pRootSiblings)
{
    if (!IsParallel())
    {
        m_pRoot->Update(fElapsedTime, nullptr, pRootSiblings);
        return;
    }

    const uint32_t nStartState = crt_rand_state();
    for (const Level& level : m_Levels)
    {
        m_Workers.ForEachRange(level.lists.size(), level.nGrain, [&](size_t nBegin, size_t nEnd) {
            for (size_t i = nBegin; i < nEnd; ++i)
                StepList(level.lists[i], fElapsedTime, nStartState);
        });
    }

    // The root draws first in the walk, from the step's first state; its own
    // steering reads none of its children, so it may come last here.
    crt_srand(nStartState);
    m_pRoot->SteerAmongSiblings(nullptr, pRootSiblings);
    m_pRoot->CentreOnChildrenAndIntegrate(fElapsedTime);
    crt_srand(m_WholeStep.Apply(nStartState));
}

void FlockStepper::StepList(const SiblingList& list, float fElapsedTime, uint32_t nStartState) const
{
    FlockGroup* pParent = list.pParent;
    FlockEntityList& children = pParent->m_Children;
    if (list.kind == ListKind::Agents)
    {
        crt_srand(list.toFirstChild.Apply(nStartState));
        for (size_t i = 0; i < children.size(); ++i)
            children[i]->Update(fElapsedTime, pParent, &children);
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
