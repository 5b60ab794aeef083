// Steps the flock's arrays on all the workers of a pool, to exactly the state
// that one Update of the root of the same tree of objects leaves: the same
// floats, bit for bit, and the calling thread's generator where the walk would
// have left it.
//
// Why it can: every body's Wander makes the step's only draws, three of them,
// so body number p of the depth-first walk (the root is 0) draws values 3p to
// 3p + 2 of the step's sequence, which the build has turned into a jump for
// every group. And a group's own steering reads its siblings, its parent and
// itself, never its children, while its children read only the position it
// had before it integrates. So the tree is stepped from the leaves up: first
// every leaf group's agents, then the groups level by level, a sibling list in
// list order as the walk steps it (later siblings see earlier ones moved).
//
// The agents, nearly all of the work, go through the widest instruction set
// the processor has, a leaf group in each lane; the groups are stepped one at
// a time.
#pragma once

#include "flock/FlockState.h"
#include "flock/StepParams.h"
#include "foundation/StopRequest.h"
#include "foundation/WorkerPool.h"

#include <cstddef>
#include <cstdint>
#include <vector>

enum class StepPath
{
    Scalar,
    Sse2,
    Avx2,
};

// The paths this processor can run, the scalar one first.
std::vector<StepPath> AvailableStepPaths();
// The widest of them.
StepPath BestStepPath();
const char* StepPathName(StepPath path);

// Told of agents that have taken their step, as a range [nBegin, nEnd) of
// agents, on the worker that stepped them: they do not move again in this
// step, and their data is still in that worker's caches.
struct AgentRangeVisitor
{
    void (*fnVisit)(void* pContext, size_t nBegin, size_t nEnd) = nullptr;
    void* pContext = nullptr;
};

class FlockStepper
{
public:
    FlockStepper(FlockState& state, WorkerPool& workers, StepPath path = BestStepPath());

    // One step of the whole flock with the tunables of params, starting from the
    // calling thread's generator and leaving it as the walk would. The visitor,
    // if given, is told of every agent exactly once. Allocates nothing.
    //
    // The stop request is asked before every piece: once it is granted, the
    // pieces not yet begun are left undone and Step returns false, leaving the
    // flock part-stepped, the generator where it was and the visitor told of
    // some of the agents stepped, for a run that ends. A step that is never
    // stopped is the same, bit for bit, as one without.
    bool Step(const StepParams& params, AgentRangeVisitor visitor = {}, StopRequest stop = {});

    StepPath Path() const { return m_Path; }

private:
    void StepLeafBatches(size_t nBegin, size_t nEnd, uint32_t nStartState, const StepParams& params) const;
    void VisitLeafBatches(size_t nBegin, size_t nEnd, AgentRangeVisitor visitor) const;
    void StepGroupList(uint32_t nParent, uint32_t nStartState, const StepParams& params) const;

    FlockState& m_State;
    WorkerPool& m_Workers;
    StepPath m_Path;
    // Leaf groups a batch: the lanes of the path.
    uint32_t m_nLanes;
    size_t m_nBatchesPerPiece;
    // Over every draw of the step: where the walk leaves the generator.
    CrtRandJump m_WholeStep;
};
