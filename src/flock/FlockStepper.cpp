#include "flock/FlockStepper.h"

#include "flock/AgentListKernel.h"
#include "flock/LeafGroupStep.h"

#include <algorithm>
#include <atomic>

namespace {

// About this many agents in a piece of the step handed to a worker: enough
// work to outweigh handing it over, small enough that every worker gets its share.
constexpr size_t kAgentsPerPiece = 2048;

// Lists of groups per piece: a list of groups is a few microseconds of work.
constexpr size_t kListsPerPiece = 32;

// The most leaf groups any path steps at once.
constexpr uint32_t kMaxLanes = 8;

struct PathEntry
{
    StepPath path;
    const char* pName;
    uint32_t nLanes;
    LeafGroupsInLanesStep fnStepInLanes;  // null: one leaf group at a time
};

// Every path, narrowest first.
constexpr PathEntry kPaths[] = {
    {StepPath::Scalar, "scalar", 1, nullptr},
#if defined(__x86_64__)
    {StepPath::Sse2, "SSE2", 4, StepLeafGroupsSse2},
    {StepPath::Avx2, "AVX2", 8, StepLeafGroupsAvx2},
#endif
};

constexpr bool LanesFit()
{
    for (const PathEntry& entry : kPaths)
        if (entry.nLanes > kMaxLanes)
            return false;
    return true;
}
static_assert(LanesFit(), "a batch of leaf groups holds at most kMaxLanes lanes");

const PathEntry& EntryOf(StepPath path)
{
    for (const PathEntry& entry : kPaths)
        if (entry.path == path)
            return entry;
    return kPaths[0];
}

bool ProcessorRuns(StepPath path)
{
#if defined(__x86_64__)
    if (path == StepPath::Avx2)
        return __builtin_cpu_supports("avx2");
#endif
    return true;
}

// One group's whole step, once its children have taken theirs: its steering
// among the siblings [nFirstSibling, nFirstSibling + nSiblings) (none for the
// root), the pull to its parent or, for the root, to the goal, the pull to its
// children's new centre, and its integration.
void StepGroup(FlockState& state, uint32_t nGroup, uint32_t nFirstSibling, uint32_t nSiblings, uint32_t nStartState,
               const StepParams& params)
{
    const FlockGroupLinks& links = state.Group(nGroup);
    BodyArrays bodies(state, 0);
    Body<ScalarLanes> body = LoadBody(bodies, nGroup);

    NeighbourSums<ScalarLanes> sums;
    for (uint32_t nSibling = nFirstSibling; nSibling < nFirstSibling + nSiblings; ++nSibling)
    {
        if (nSibling == nGroup)
            continue;
        AddSibling<ScalarLanes>(sums, body.vPosition, bodies.Get(FlockVector::Position, nSibling),
                                bodies.Get(FlockVector::Heading, nSibling), 10.0f, params.fGroupSeparationDistanceSq,
                                params.fViewDistanceSq);
    }
    body.vSteeringForce = FlockForce(sums, body, params);

    uint32_t nDraws = links.toOwnDraws.Apply(nStartState);
    if (links.nParent != FlockState::kNoParent)
    {
        Seek(body, bodies.Get(FlockVector::Position, links.nParent), params.fGoalWeight);
        Wander(body, nDraws, params.fGroupWanderWeight, params);
    }
    else
    {
        Wander(body, nDraws, 20.0f, params);
        if (params.bSeekToGoal)
        {
            const Vec3<float> vGoal{params.vGoal.x, params.vGoal.y, params.vGoal.z};
            body.vSteeringForce = body.vSteeringForce + Normalized(vGoal - body.vPosition) * 1000.0f;
        }
    }

    // Summed in list order, from zero, as the children finished their steps.
    if (links.nChildCount != 0)
    {
        Vec3<float> vChildSum = Zero<float>();
        for (uint32_t nChild = links.nFirstChild; nChild < links.nFirstChild + links.nChildCount; ++nChild)
            vChildSum = vChildSum + bodies.Get(FlockVector::Position, nChild);
        const Vec3<float> vCentre = vChildSum * (1.0f / static_cast<float>(links.nChildCount));
        Seek(body, vCentre, params.fGoalWeight);
    }

    Integrate(body, params);
    StoreBody(bodies, nGroup, body);
}

}  // namespace

std::vector<StepPath> AvailableStepPaths()
{
    std::vector<StepPath> paths;
    for (const PathEntry& entry : kPaths)
        if (ProcessorRuns(entry.path))
            paths.push_back(entry.path);
    return paths;
}

StepPath BestStepPath()
{
    return AvailableStepPaths().back();
}

const char* StepPathName(StepPath path)
{
    return EntryOf(path).pName;
}

FlockStepper::FlockStepper(FlockState& state, WorkerPool& workers, StepPath path)
    : m_State(state), m_Workers(workers), m_Path(ProcessorRuns(path) ? path : StepPath::Scalar),
      m_nLanes(EntryOf(m_Path).nLanes),
      m_nBatchesPerPiece(std::max<size_t>(1, kAgentsPerPiece / (size_t(m_nLanes) * state.GroupSize()))),
      m_WholeStep(CrtRandJump::Ahead(kWanderDraws * state.BodyCount()))
{
}

bool FlockStepper::Step(const StepParams& params, AgentRangeVisitor visitor, StopRequest stop)
{
    const uint32_t nStartState = crt_rand_state();
    // Once one worker has seen the request granted, the others stop asking.
    std::atomic<bool> bStopped{false};
    const auto isStopped = [&] {
        if (bStopped.load(std::memory_order_relaxed))
            return true;
        if (!stop.IsRequested())
            return false;
        bStopped.store(true, std::memory_order_relaxed);
        return true;
    };

    // A range is handed over whole where the pool runs it on one thread, so it
    // is stepped piece by piece; its agents are told of once the whole range
    // is done, as before there were pieces (a range cut short by a stop is
    // not: its frame is given up).
    const uint32_t nLeaves = m_State.LevelEnd(0) - m_State.LevelBegin(0);
    const size_t nBatches = (nLeaves + m_nLanes - 1) / m_nLanes;
    m_Workers.ForEachRange(nBatches, m_nBatchesPerPiece, [&](size_t nBegin, size_t nEnd) {
        for (size_t nFirst = nBegin; nFirst < nEnd; nFirst += m_nBatchesPerPiece)
        {
            if (isStopped())
                return;
            StepLeafBatches(nFirst, std::min(nFirst + m_nBatchesPerPiece, nEnd), nStartState, params);
        }
        VisitLeafBatches(nBegin, nEnd, visitor);
    });

    for (size_t nLevel = 1; nLevel < m_State.LevelCount() && !isStopped(); ++nLevel)
    {
        const uint32_t nFirstParent = m_State.LevelBegin(nLevel);
        m_Workers.ForEachRange(m_State.LevelEnd(nLevel) - nFirstParent, kListsPerPiece,
                               [&](size_t nBegin, size_t nEnd) {
                                   for (size_t i = nBegin; i < nEnd; ++i)
                                   {
                                       if ((i - nBegin) % kListsPerPiece == 0 && isStopped())
                                           return;
                                       StepGroupList(nFirstParent + static_cast<uint32_t>(i), nStartState, params);
                                   }
                               });
    }
    if (isStopped())
        return false;

    StepGroup(m_State, m_State.Root(), 0, 0, nStartState, params);
    crt_srand(m_WholeStep.Apply(nStartState));
    return true;
}

void FlockStepper::VisitLeafBatches(size_t nBegin, size_t nEnd, AgentRangeVisitor visitor) const
{
    if (!visitor.fnVisit)
        return;
    // Leaf groups in creation order hold the agents in order.
    const uint32_t nLeaves = m_State.LevelEnd(0) - m_State.LevelBegin(0);
    const uint32_t nLastLeaf = std::min<uint32_t>(static_cast<uint32_t>(nEnd) * m_nLanes, nLeaves) - 1;
    const FlockGroupLinks& last = m_State.Group(m_State.LevelEnd(0) - 1 - nLastLeaf);
    visitor.fnVisit(visitor.pContext, nBegin * m_nLanes * m_State.GroupSize(), last.nFirstChild + last.nChildCount);
}

void FlockStepper::StepLeafBatches(size_t nBegin, size_t nEnd, uint32_t nStartState, const StepParams& params) const
{
    const PathEntry& entry = EntryOf(m_Path);
    const CrtRandJump toFirstChild = CrtRandJump::Ahead(kWanderDraws);
    const uint32_t nLeaves = m_State.LevelEnd(0) - m_State.LevelBegin(0);
    // Leaf number c in creation order; the level lies in the opposite order.
    auto leafBody = [&](uint32_t c) { return m_State.LevelEnd(0) - 1 - c; };
    auto firstDrawState = [&](uint32_t nLeaf) {
        return toFirstChild.Apply(m_State.Group(nLeaf).toOwnDraws.Apply(nStartState));
    };

    for (size_t nBatch = nBegin; nBatch < nEnd; ++nBatch)
    {
        const uint32_t nFirst = static_cast<uint32_t>(nBatch) * m_nLanes;
        const uint32_t nCount = m_State.Group(leafBody(nFirst)).nChildCount;
        bool bLanes = entry.fnStepInLanes && nFirst + m_nLanes <= nLeaves && nCount <= kMaxLaneGroupSize;
        uint32_t leaves[kMaxLanes];
        alignas(32) uint32_t drawStates[kMaxLanes];
        for (uint32_t nLane = 0; bLanes && nLane < m_nLanes; ++nLane)
        {
            leaves[nLane] = leafBody(nFirst + nLane);
            drawStates[nLane] = firstDrawState(leaves[nLane]);
            bLanes = m_State.Group(leaves[nLane]).nChildCount == nCount;
        }
        if (bLanes)
        {
            entry.fnStepInLanes(m_State, leaves, nCount, drawStates, params);
            continue;
        }
        for (uint32_t c = nFirst; c < std::min(nFirst + m_nLanes, nLeaves); ++c)
            StepLeafGroupScalar(m_State, leafBody(c), firstDrawState(leafBody(c)), params);
    }
}

void FlockStepper::StepGroupList(uint32_t nParent, uint32_t nStartState, const StepParams& params) const
{
    const FlockGroupLinks& parent = m_State.Group(nParent);
    for (uint32_t i = 0; i < parent.nChildCount; ++i)
        StepGroup(m_State, parent.nFirstChild + i, parent.nFirstChild, parent.nChildCount, nStartState, params);
}
