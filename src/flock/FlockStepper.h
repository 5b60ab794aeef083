// Steps a built flock on all the workers of a pool, to exactly the state that
// one Update of the root leaves: the same floats, bit for bit, and the calling
// thread's generator where the walk would have left it.
//
// Why it can: every entity's Wander makes the step's only draws, three of them,
// so entity number p of the depth-first walk (the root is 0) draws values 3p to
// 3p + 2 of the step's sequence, which a thread reaches directly by jumping
// ahead. And a group's own steering reads its siblings, its parent and itself,
// never its children, while its children read only the position it had before
// it integrates. So the tree is stepped from the leaves up: a sibling list is
// stepped, in list order as the walk steps it (later siblings see earlier ones
// moved), once the lists below it are done.
//
// The work is shared out in two kinds of pieces. Small subtrees are stepped
// whole, each by one worker, all at the same time. The few lists above them are
// stepped level by level, the lists of a level at the same time. Each worker
// starts on the same pieces at every step, so their data stays in its caches.
#pragma once

#include "flock/FlockGroup.h"
#include "foundation/WorkerPool.h"
#include "platform/win32/crt_random.h"

#include <cstdint>
#include <vector>

class FlockStepper
{
public:
    // About this many entities in a subtree stepped whole by one worker: enough
    // work to outweigh handing it over, and small enough pieces that every
    // worker gets its share.
    static constexpr uint64_t kEntitiesPerPiece = 2048;

    // Makes the schedule of the tree under pRoot, which must not change its shape
    // while the stepper exists. A subtree with fewer than nEntitiesPerPiece
    // entities below its group is one piece. With one worker, or when the
    // schedule cannot get memory, every step is the root's own Update.
    FlockStepper(FlockGroup* pRoot, WorkerPool& workers, uint64_t nEntitiesPerPiece = kEntitiesPerPiece);

    // Told of agents that have taken their step, as a range [nBegin, nEnd) of
    // indices into g_Agents, on the worker that stepped them: they do not move
    // again in this step, and their data is still in that worker's caches.
    typedef void (*AgentRangeVisitor)(size_t nBegin, size_t nEnd);

    // What pRoot->Update(fElapsedTime, nullptr, pRootSiblings) does. When
    // VisitsAgents(), fnVisitAgents (if given) is told of every agent of g_Agents
    // exactly once during the step; otherwise it is not called. Allocates nothing.
    void Step(float fElapsedTime, FlockEntityList* pRootSiblings, AgentRangeVisitor fnVisitAgents = nullptr);

    bool IsParallel() const { return m_bParallel; }
    // True when every agent of g_Agents sits in a list of agents alone, in the
    // order of g_Agents, as the flock's construction places them.
    bool VisitsAgents() const { return m_bVisitsAgents; }

private:
    enum class ListKind : uint8_t
    {
        Agents,
        Groups,
        Mixed,  // never made by the flock's construction, but a tree may hold it
    };

    // The children of one group.
    struct SiblingList
    {
        FlockGroup* pParent;
        // From the step's first generator state to the state before the first
        // child's draws. Agents' draws follow one another; a group's subtree
        // takes draws between it and its next sibling, so a list that holds
        // groups jumps again before every child, through m_ChildJumps.
        CrtRandJump toFirstChild;
        uint32_t nFirstChildJump;
        // The lists below this one come just before it in m_Lists, from here on.
        uint32_t nFirstBelow;
        // Where a list of agents starts in g_Agents, when VisitsAgents().
        uint32_t nFirstAgent;
        ListKind kind;
    };

    // Lists above the pieces whose lists below are all done once the levels
    // before them are.
    struct Level
    {
        std::vector<uint32_t> lists;
    };

    void MakeSchedule(uint64_t nEntitiesPerPiece);
    // Finds every list of agents in g_Agents; false when some agent is not in
    // such a list, or not where its list's place in g_Agents would put it.
    bool PlaceAgentLists();
    void StepPiece(uint32_t nList, float fElapsedTime, uint32_t nStartState, AgentRangeVisitor fnVisitAgents) const;
    void StepList(const SiblingList& list, float fElapsedTime, uint32_t nStartState,
                  AgentRangeVisitor fnVisitAgents) const;

    FlockGroup* m_pRoot;
    WorkerPool& m_Workers;
    // Every group's list, children's lists before their parent's (the order in
    // which the walk finishes them), so a subtree's lists lie side by side.
    std::vector<SiblingList> m_Lists;
    std::vector<CrtRandJump> m_ChildJumps;
    // The top lists of the subtrees stepped whole.
    std::vector<uint32_t> m_Pieces;
    std::vector<Level> m_Levels;
    // Over every draw of the step: where the walk leaves the generator.
    CrtRandJump m_WholeStep;
    bool m_bParallel = false;
    bool m_bVisitsAgents = false;
};
