/*
 * Fills the flock's arrays in parallel by giving each group a computed place in one sequence of
 * draws. BuildFlockState checks the settings, notes the generator's state, draws the goal and
 * hands a new FlockState to StateBuilder. That fills the leaf groups with their agents, then the
 * upper levels one after another, then restarts the root and links the step's draws. The order
 * matters: a level's groups write the parent links of the level below, and the walk numbering
 * reads the finished tree.
 */
#include "flock/FlockStateBuild.h"

#include "flock/InitialState.h"
#include "flock/SteeringParams.h"
#include "flock/SteeringTerms.h"
#include "platform/win32/crt_random.h"

#include <algorithm>
#include <new>
#include <vector>

namespace {

// Leaf groups per piece handed to a worker.
constexpr size_t kLeavesPerPiece = 64;
// Upper groups per piece, and groups per piece of the jump of each group.
constexpr size_t kGroupsPerPiece = 1024;

// Builds one flock from one start state. Places are draw counts from m_nStartState, so the result
// does not depend on which worker takes a piece or when.
class StateBuilder
{
public:
    StateBuilder(FlockState& state, WorkerPool& workers, uint32_t nStartState)
        : m_State(state), m_Workers(workers), m_nStartState(nStartState), m_nAgents(state.AgentCount()),
          m_nGroupSize(state.GroupSize()), m_nLeaves(state.LevelEnd(0) - state.LevelBegin(0))
    {
    }

    // False when the progress callback gave the build up.
    bool Build()
    {
        // Giving up here leaves the upper groups unwritten, so the caller must discard the state.
        if (!BuildLeaves())
            return false;
        BuildUpperGroups();
        GiveRootFreshStart();
        LinkDrawsOfStep();
        // Puts the calling thread's generator just past the build's last draws, by position,
        // whatever ran on this thread before.
        crt_srand(DrawState(RootStartDraw() + kGroupStartDraws));
        return true;
    }

private:
    // The generator state before draw number nDraw of the build.
    uint32_t DrawState(uint64_t nDraw) const { return CrtRandJump::Ahead(nDraw).Apply(m_nStartState); }

    uint64_t LeafDraws() const
    {
        return uint64_t(m_nLeaves) * (kWanderTargetDraws + kGroupStartDraws) +
               uint64_t(m_nAgents) * (kWanderTargetDraws + kAgentOffsetDraws);
    }
    // The place of an upper group, counted across all upper levels. Passing the number of upper
    // groups gives the place just after the last of them, which is where the root's fresh start
    // draws.
    uint64_t UpperGroupDraw(uint64_t nCreated) const
    {
        return kGoalDraws + LeafDraws() + nCreated * (kWanderTargetDraws + kGroupStartDraws);
    }
    uint64_t RootStartDraw() const { return UpperGroupDraw(m_State.GroupCount() - m_nLeaves); }

    // A level lies in the opposite order of its creation.
    uint32_t BodyOf(size_t nLevel, uint32_t nCreated) const { return m_State.LevelEnd(nLevel) - 1 - nCreated; }

    // Leaves the wander target, the tree links and nAgentColorIndex alone, so the root can be
    // restarted without losing them.
    void SetGroupStart(uint32_t nGroup, const GroupStart& start)
    {
        m_State.Set(FlockVector::Position, nGroup, start.vPosition);
        m_State.Set(FlockVector::Velocity, nGroup, start.vVelocity);
        m_State.Set(FlockVector::Heading, nGroup, start.vHeading);
        m_State.Set(FlockVector::SteeringForce, nGroup, Vector3());
        m_State.Field(kSpeed)[nGroup] = start.fSpeed;
        m_State.Group(nGroup).nColorIndex = start.nColorIndex;
    }

    // The lower bound of 1 keeps the loop advancing when a group is larger than
    // kAgentsPerProgressReport and the division gives 0.
    bool BuildLeaves()
    {
        // In slices, so that the progress of a large flock can be told.
        const uint32_t nLeavesPerReport = std::max<uint32_t>(1, kAgentsPerProgressReport / m_nGroupSize);
        for (uint32_t nBegin = 0; nBegin < m_nLeaves; nBegin += nLeavesPerReport)
        {
            const uint32_t nEnd = std::min(m_nLeaves, nBegin + nLeavesPerReport);
            m_Workers.ForEachRange(nEnd - nBegin, kLeavesPerPiece, [&](size_t nPieceBegin, size_t nPieceEnd) {
                for (size_t c = nPieceBegin; c < nPieceEnd; ++c)
                    BuildLeaf(nBegin + static_cast<uint32_t>(c));
            });
            // Before the last slice every leaf built is full, so nEnd * m_nGroupSize is the exact
            // agent count. The last slice is not reported here, as BuildFlockState reports the
            // total itself.
            if (nEnd < m_nLeaves &&
                !ReportFlockBuildProgress(static_cast<int32_t>(nEnd * m_nGroupSize), static_cast<int32_t>(m_nAgents)))
                return false;
        }
        return true;
    }

    // Leaf group number c in creation order and its agents, from its own place
    // in the build's sequence.
    void BuildLeaf(uint32_t c)
    {
        const uint32_t nLeaf = BodyOf(0, c);
        const uint32_t nFirstAgent = c * m_nGroupSize;
        // The last leaf takes what is left: 10 agents in groups of 4 give 4, 4 and 2.
        const uint32_t nAgents = std::min(m_nGroupSize, m_nAgents - nFirstAgent);
        // The leaves before this one are all full, so its place is a plain multiple of c. The
        // draws below must keep their order: the leaf's wander target and start, then each agent's
        // wander target and offset.
        crt_srand(DrawState(kGoalDraws + uint64_t(c) * (kWanderTargetDraws + kGroupStartDraws +
                                                        m_nGroupSize * (kWanderTargetDraws + kAgentOffsetDraws))));
        m_State.Set(FlockVector::WanderTarget, nLeaf, DrawWanderTarget());
        const GroupStart start = DrawGroupStart();
        SetGroupStart(nLeaf, start);

        Vector3 vAgentSum;
        for (uint32_t nAgent = nFirstAgent; nAgent < nFirstAgent + nAgents; ++nAgent)
        {
            m_State.Set(FlockVector::WanderTarget, nAgent, DrawWanderTarget());
            const Vector3 vPosition = start.vPosition + DrawAgentOffset();
            m_State.Set(FlockVector::Position, nAgent, vPosition);
            m_State.Set(FlockVector::Heading, nAgent, start.vHeading);
            m_State.Field(kSpeed)[nAgent] = start.fSpeed;
            m_State.Set(FlockVector::Velocity, nAgent, start.vHeading * start.fSpeed);
            m_State.Set(FlockVector::SteeringForce, nAgent, Vector3());
            vAgentSum = vAgentSum + vPosition;
        }
        // The agents were offset from the drawn start; only now does the group move to their
        // centre. Summing in agent order keeps the rounding the same from run to run.
        m_State.Set(FlockVector::Position, nLeaf, vAgentSum * (1.0f / static_cast<float>(nAgents)));

        FlockGroupLinks& links = m_State.Group(nLeaf);
        links.nFirstChild = nFirstAgent;
        links.nChildCount = nAgents;
        // Stays so if this leaf is the root; otherwise the level above overwrites it.
        links.nParent = FlockState::kNoParent;
        links.nAgentColorIndex = start.nColorIndex;
    }

    void BuildUpperGroups()
    {
        uint64_t nCreatedBefore = 0;
        for (size_t nLevel = 1; nLevel < m_State.LevelCount(); ++nLevel)
        {
            const uint32_t nGroups = m_State.LevelEnd(nLevel) - m_State.LevelBegin(nLevel);
            // The level below must be complete first, since building a group resets its own
            // nParent and its parent then sets it.
            m_Workers.ForEachRange(nGroups, kGroupsPerPiece, [&](size_t nBegin, size_t nEnd) {
                for (size_t j = nBegin; j < nEnd; ++j)
                    BuildUpperGroup(nLevel, static_cast<uint32_t>(j), nCreatedBefore + j);
            });
            nCreatedBefore += nGroups;
        }
    }

    // Group number j of its level in creation order: it holds the level
    // below's nodes from the end, G at a time, the last-created first.
    void BuildUpperGroup(size_t nLevel, uint32_t j, uint64_t nCreated)
    {
        const uint32_t nGroup = BodyOf(nLevel, j);
        crt_srand(DrawState(UpperGroupDraw(nCreated)));
        m_State.Set(FlockVector::WanderTarget, nGroup, DrawWanderTarget());
        SetGroupStart(nGroup, DrawGroupStart());

        const uint32_t nBelow = m_State.LevelEnd(nLevel - 1) - m_State.LevelBegin(nLevel - 1);
        FlockGroupLinks& links = m_State.Group(nGroup);
        // With 20 agents in groups of 4, the leaves are bodies 20 to 24 and the next level 25 and
        // 26. Group j = 0 is body 26 with children 20 to 23; j = 1 is body 25 with child 24 alone.
        // The child ranges do not overlap, so workers can set nParent without locking.
        links.nFirstChild = m_State.LevelBegin(nLevel - 1) + j * m_nGroupSize;
        links.nChildCount = std::min(m_nGroupSize, nBelow - j * m_nGroupSize);
        links.nParent = FlockState::kNoParent;
        for (uint32_t nChild = links.nFirstChild; nChild < links.nFirstChild + links.nChildCount; ++nChild)
            m_State.Group(nChild).nParent = nGroup;
    }

    // The root starts at a fresh random point, independent of its children.
    void GiveRootFreshStart()
    {
        // This replaces the start the root got with its level, or the centre of its agents if it
        // is a leaf. Its wander target stays.
        crt_srand(DrawState(RootStartDraw()));
        SetGroupStart(m_State.Root(), DrawGroupStart());
    }

    // Where each group's draws of a step begin: its number in the walk of the
    // tree, the root first, each group before its children, times the draws of
    // a body. Found from the subtrees' sizes, leaves up, then numbers, root down.
    void LinkDrawsOfStep()
    {
        const uint32_t nFirstGroup = m_State.LevelBegin(0);
        std::vector<uint32_t> subtreeBodies(m_State.GroupCount());
        std::vector<uint32_t> walkNumbers(m_State.GroupCount());
        for (uint32_t nGroup = nFirstGroup; nGroup < m_State.BodyCount(); ++nGroup)
        {
            const FlockGroupLinks& links = m_State.Group(nGroup);
            // Agents count one each. For a leaf group the loop below ends at once, because its
            // first child is not a group. Ascending body order has the children's sizes ready
            // before their parent's.
            uint32_t nBodies = 1 + (m_State.IsGroup(links.nFirstChild) ? 0 : links.nChildCount);
            for (uint32_t nChild = links.nFirstChild;
                 m_State.IsGroup(nChild) && nChild < links.nFirstChild + links.nChildCount; ++nChild)
                nBodies += subtreeBodies[nChild - nFirstGroup];
            subtreeBodies[nGroup - nFirstGroup] = nBodies;
        }
        walkNumbers.back() = 0;
        // Descending order numbers a parent before its children. In the 20-agent example, the root
        // 27 is 0, body 25 is 1 and, as the subtree of 25 holds 6 bodies, body 26 is 7.
        for (uint32_t nGroup = m_State.BodyCount(); nGroup-- > nFirstGroup;)
        {
            const FlockGroupLinks& links = m_State.Group(nGroup);
            if (!m_State.IsGroup(links.nFirstChild))
                continue;
            uint32_t nNext = walkNumbers[nGroup - nFirstGroup] + 1;
            for (uint32_t nChild = links.nFirstChild; nChild < links.nFirstChild + links.nChildCount; ++nChild)
            {
                walkNumbers[nChild - nFirstGroup] = nNext;
                nNext += subtreeBodies[nChild - nFirstGroup];
            }
        }
        m_Workers.ForEachRange(walkNumbers.size(), kGroupsPerPiece, [&](size_t nBegin, size_t nEnd) {
            for (size_t i = nBegin; i < nEnd; ++i)
                m_State.Group(nFirstGroup + static_cast<uint32_t>(i)).toOwnDraws =
                    CrtRandJump::Ahead(kWanderDraws * walkNumbers[i]);
        });
    }

    FlockState& m_State;
    WorkerPool& m_Workers;
    // The state before the goal's draws, which is why the leaf places start at kGoalDraws.
    uint32_t m_nStartState;
    uint32_t m_nAgents;
    uint32_t m_nGroupSize;
    uint32_t m_nLeaves;
};

// Divides rounding up until one group is left: 20 agents in groups of 4 give 5, 2, 1. A single
// agent still gets a leaf group. Needs at least one agent, and a group size above 1 if there are
// more, or the count would not shrink.
std::vector<uint32_t> LevelSizes(uint32_t nAgents, uint32_t nGroupSize)
{
    std::vector<uint32_t> sizes;
    uint32_t nBelow = nAgents;
    do
    {
        nBelow = (nBelow - 1) / nGroupSize + 1;
        sizes.push_back(nBelow);
    } while (nBelow > 1);
    return sizes;
}

}  // namespace

FlockBuildResult BuildFlockState(int32_t nNumAgents, int32_t nGroupSize, WorkerPool& workers,
                                 std::unique_ptr<FlockState>* ppState)
{
    // Releases any earlier flock before the new one is allocated, and leaves null for each failure
    // below.
    ppState->reset();
    const FlockBuildResult settings = CheckFlockSettings(nNumAgents, nGroupSize);
    if (settings != FlockBuildResult::Built)
        return settings;

    // Must be read before the goal is chosen, since that draws from the same generator.
    const uint32_t nStartState = crt_rand_state();
    ChooseRandomGoal();
    FlockBuildResult result = FlockBuildResult::GivenUp;
    std::unique_ptr<FlockState> pState;
    if (ReportFlockBuildProgress(0, nNumAgents))
    {
        try
        {
            pState = std::make_unique<FlockState>(uint32_t(nNumAgents), uint32_t(nGroupSize),
                                                  LevelSizes(uint32_t(nNumAgents), uint32_t(nGroupSize)));
            result = StateBuilder(*pState, workers, nStartState).Build() ? FlockBuildResult::Built
                                                                         : FlockBuildResult::GivenUp;
        }
        catch (const std::bad_alloc&)
        {
            // Covers the arrays as well as the builder's own vectors; a partly built flock is
            // dropped with pState.
            result = FlockBuildResult::OutOfMemory;
        }
    }
    // Reports the end on failure too, and ignores the answer, as there is nothing left to give up.
    ReportFlockBuildProgress(nNumAgents, nNumAgents);
    if (result == FlockBuildResult::Built)
        *ppState = std::move(pState);
    return result;
}
