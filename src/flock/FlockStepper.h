// Steps a built flock on all the workers of a pool, to exactly the state that
// one Update of the root leaves: the same floats, bit for bit, and the calling
// thread's generator where the walk would have left it.
//
// Why it can: every entity's Wander makes the step's only draws, three of them,
// so entity number p of the depth-first walk (the root is 0) draws values 3p to
// 3p + 2 of the step's sequence, which a thread reaches directly by jumping
// ahead. And a group's own steering reads its siblings, its parent and itself,
// never its children, while its children read only the position it had before
// it integrates. So the tree is stepped level by level from the leaves up: each
// sibling list is one piece of work, stepped in list order as the walk steps it
// (later siblings see earlier ones moved), and the lists of a level run at the
// same time.
#pragma once

#include "flock/FlockGroup.h"
#include "foundation/WorkerPool.h"
#include "platform/win32/crt_random.h"

#include <cstdint>
#include <vector>

class FlockStepper
{
public:
    // Makes the schedule of the tree under pRoot, which must not change its shape
    // while the stepper exists. With one worker, or when the schedule cannot get
    // memory, every step is the root's own Update.
    FlockStepper(FlockGroup* pRoot, WorkerPool& workers);

    // What pRoot->Update(fElapsedTime, nullptr, pRootSiblings) does. Allocates nothing.
    void Step(float fElapsedTime, FlockEntityList* pRootSiblings);

    bool IsParallel() const { return !m_Levels.empty(); }
    WorkerPool& Workers() { return m_Workers; }

private:
    enum class ListKind : uint8_t
    {
        Agents,
        Groups,
        Mixed,  // never made by the flock's construction, but a tree may hold it
    };

    // The children of one group: one piece of work.
    struct SiblingList
    {
        FlockGroup* pParent;
        // From the step's first generator state to the state before the first
        // child's draws. Agents' draws follow one another; a group's subtree
        // takes draws between it and its next sibling, so a list that holds
        // groups jumps again before every child, through m_ChildJumps.
        CrtRandJump toFirstChild;
        uint32_t nFirstChildJump;
        ListKind kind;
    };

    struct Level
    {
        std::vector<SiblingList> lists;
        size_t nGrain = 1;  // lists per piece of work for the workers
    };

    void MakeSchedule();
    void StepList(const SiblingList& list, float fElapsedTime, uint32_t nStartState) const;

    FlockGroup* m_pRoot;
    WorkerPool& m_Workers;
    // The lists of agents first; a list's level is one more than the highest
    // level among its children's own lists, so every list steps after the lists
    // of its children.
    std::vector<Level> m_Levels;
    std::vector<CrtRandJump> m_ChildJumps;
    // Over every draw of the step: where the walk leaves the generator.
    CrtRandJump m_WholeStep;
};
