// One step of the agents of whole leaf groups, a group in each lane: agent i
// of every lane's group steps together, in list order, so later agents of a
// group see the earlier ones moved, as in the walk. Included by each
// instruction set's file after its lane type (see SteeringTerms.h).
#pragma once

#include "flock/FlockState.h"
#include "flock/LeafGroupStep.h"
#include "flock/SteeringTerms.h"

namespace {

// Bodies read and written one at a time where they lie in the arrays, body i
// at nFirstBody + i: the agents of one group, or (from 0) any body.
class BodyArrays
{
public:
    using L = ScalarLanes;

    BodyArrays(FlockState& state, uint32_t nFirstBody) : m_State(state), m_nFirst(nFirstBody) {}

    Vec3<float> Get(FlockVector v, uint32_t i) const
    {
        const Vector3 value = m_State.Get(v, m_nFirst + i);
        return Vec3<float>{value.x, value.y, value.z};
    }
    float Speed(uint32_t i) const { return m_State.Field(kSpeed)[m_nFirst + i]; }
    void Set(FlockVector v, uint32_t i, const Vec3<float>& value)
    {
        m_State.Set(v, m_nFirst + i, Vector3(value.x, value.y, value.z));
    }
    void SetSpeed(uint32_t i, float fSpeed) { m_State.Field(kSpeed)[m_nFirst + i] = fSpeed; }

private:
    FlockState& m_State;
    uint32_t m_nFirst;
};

// Groups of up to kMaxAgents agents copied into a block with the lanes side by
// side, so that agent i of every lane's group is one aligned load, and copied
// back when the step is done.
template <typename Lanes>
class AgentLaneBlock
{
public:
    using L = Lanes;
    using F = typename L::F;
    static constexpr int kWidth = L::kWidth;
    static constexpr uint32_t kMaxAgents = kMaxLaneGroupSize;

    AgentLaneBlock(FlockState& state, const uint32_t* pFirstAgents, uint32_t nCount)
        : m_State(state), m_pFirstAgents(pFirstAgents), m_nCount(nCount)
    {
        for (int nField : {kPositionX, kPositionY, kPositionZ, kHeadingX, kHeadingY, kHeadingZ, kWanderTargetX,
                           kWanderTargetY, kWanderTargetZ, kSpeed})
        {
            for (int nLane = 0; nLane < kWidth; ++nLane)
            {
                const float* pSource = m_State.Field(nField) + m_pFirstAgents[nLane];
                for (uint32_t i = 0; i < m_nCount; ++i)
                    m_Agents[i][nField][nLane] = pSource[i];
            }
        }
    }

    ~AgentLaneBlock()
    {
        for (int nField = 0; nField < kFlockFieldCount; ++nField)
        {
            for (int nLane = 0; nLane < kWidth; ++nLane)
            {
                float* pTarget = m_State.Field(nField) + m_pFirstAgents[nLane];
                for (uint32_t i = 0; i < m_nCount; ++i)
                    pTarget[i] = m_Agents[i][nField][nLane];
            }
        }
    }

    AgentLaneBlock(const AgentLaneBlock&) = delete;
    AgentLaneBlock& operator=(const AgentLaneBlock&) = delete;

    Vec3<F> Get(FlockVector v, uint32_t i) const
    {
        const int n = static_cast<int>(v);
        return Vec3<F>{L::Load(m_Agents[i][n]), L::Load(m_Agents[i][n + 1]), L::Load(m_Agents[i][n + 2])};
    }
    F Speed(uint32_t i) const { return L::Load(m_Agents[i][kSpeed]); }
    void Set(FlockVector v, uint32_t i, const Vec3<F>& value)
    {
        const int n = static_cast<int>(v);
        L::Store(m_Agents[i][n], value.x);
        L::Store(m_Agents[i][n + 1], value.y);
        L::Store(m_Agents[i][n + 2], value.z);
    }
    void SetSpeed(uint32_t i, F fSpeed) { L::Store(m_Agents[i][kSpeed], fSpeed); }

private:
    FlockState& m_State;
    const uint32_t* m_pFirstAgents;
    uint32_t m_nCount;
    alignas(64) float m_Agents[kMaxAgents][kFlockFieldCount][kWidth];
};

// What the step reads of body i of bodies: the velocity and the steering force
// are written before they are read.
template <typename Bodies>
Body<typename Bodies::L> LoadBody(const Bodies& bodies, uint32_t i)
{
    Body<typename Bodies::L> body;
    body.vPosition = bodies.Get(FlockVector::Position, i);
    body.vHeading = bodies.Get(FlockVector::Heading, i);
    body.vWanderTarget = bodies.Get(FlockVector::WanderTarget, i);
    body.fSpeed = bodies.Speed(i);
    return body;
}

template <typename Bodies>
void StoreBody(Bodies& bodies, uint32_t i, const Body<typename Bodies::L>& body)
{
    bodies.Set(FlockVector::Position, i, body.vPosition);
    bodies.Set(FlockVector::Velocity, i, body.vVelocity);
    bodies.Set(FlockVector::Heading, i, body.vHeading);
    bodies.Set(FlockVector::SteeringForce, i, body.vSteeringForce);
    bodies.Set(FlockVector::WanderTarget, i, body.vWanderTarget);
    bodies.SetSpeed(i, body.fSpeed);
}

// Steps nCount agents in each lane of agents, whose group stands at vGroup
// (its position before it integrates) and whose first agent draws from draws.
template <typename Agents>
void StepAgentLists(Agents& agents, uint32_t nCount, const Vec3<typename Agents::L::F>& vGroup,
                    typename Agents::L::U draws, const StepParams& params)
{
    using L = typename Agents::L;
    using F = typename L::F;
    const F fSeparationScale(1.0f);
    const F fSeparationDistanceSq(params.fSeparationDistanceSq);
    const F fViewDistanceSq(params.fViewDistanceSq);
    for (uint32_t i = 0; i < nCount; ++i)
    {
        Body<L> body = LoadBody(agents, i);

        NeighbourSums<L> sums;
        for (uint32_t j = 0; j < nCount; ++j)
        {
            if (j == i)
                continue;
            AddSibling<L>(sums, body.vPosition, agents.Get(FlockVector::Position, j),
                          agents.Get(FlockVector::Heading, j), fSeparationScale, fSeparationDistanceSq,
                          fViewDistanceSq);
        }
        body.vSteeringForce = FlockForce(sums, body, params);
        Wander(body, draws, F(params.fWanderWeight), params);
        Seek(body, vGroup, F(params.fGoalWeight));
        Integrate(body, params);
        StoreBody(agents, i, body);
    }
}

// The leaf groups of pLeaves (kWidth of them, all holding nCount agents), a
// group in each lane, each lane's generator starting at pDrawStates.
template <typename Lanes>
void StepLeafGroupsInLanes(FlockState& state, const uint32_t* pLeaves, uint32_t nCount, const uint32_t* pDrawStates,
                           const StepParams& params)
{
    using F = typename Lanes::F;
    constexpr int kWidth = Lanes::kWidth;
    alignas(64) uint32_t firstAgents[kWidth];
    alignas(64) float groupPosition[3][kWidth];
    for (int nLane = 0; nLane < kWidth; ++nLane)
    {
        firstAgents[nLane] = state.Group(pLeaves[nLane]).nFirstChild;
        const Vector3 vGroup = state.Position(pLeaves[nLane]);
        groupPosition[0][nLane] = vGroup.x;
        groupPosition[1][nLane] = vGroup.y;
        groupPosition[2][nLane] = vGroup.z;
    }
    const Vec3<F> vGroup{Lanes::Load(groupPosition[0]), Lanes::Load(groupPosition[1]), Lanes::Load(groupPosition[2])};
    AgentLaneBlock<Lanes> block(state, firstAgents, nCount);
    StepAgentLists(block, nCount, vGroup, Lanes::LoadU(pDrawStates), params);
}

}  // namespace
