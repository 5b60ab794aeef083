// The flock as the program runs it: every body's state in arrays, one float of
// each body per field, and the tree's links beside them.
//
// The layout follows the order in which a step visits the bodies: the agents
// first, in creation order, so that the agents of a leaf group lie together
// and each agent's place is its place in the per-instance records; then the
// groups, level by level from the leaves up to the root, which comes last. A
// level is laid out so that every group's children lie side by side in the
// order of its child list, and the step reads each sibling list as one run.
#pragma once

#include "foundation/Vector3.h"
#include "platform/win32/crt_random.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

enum FlockField : int
{
    kPositionX,
    kPositionY,
    kPositionZ,
    kVelocityX,
    kVelocityY,
    kVelocityZ,
    kHeadingX,
    kHeadingY,
    kHeadingZ,
    kSteeringForceX,
    kSteeringForceY,
    kSteeringForceZ,
    kWanderTargetX,
    kWanderTargetY,
    kWanderTargetZ,
    kSpeed,
    kFlockFieldCount
};

// The first of the three fields of a vector.
enum class FlockVector : int
{
    Position = kPositionX,
    Velocity = kVelocityX,
    Heading = kHeadingX,
    SteeringForce = kSteeringForceX,
    WanderTarget = kWanderTargetX,
};

// What one body holds, copied out of the arrays: the debug pictures, the camera
// and the tests read bodies through this.
struct FlockBody
{
    Vector3 m_vPosition;
    Vector3 m_vVelocity;
    Vector3 m_vHeading;
    Vector3 m_vSteeringForce;
    Vector3 m_vWanderTarget;
    float m_fSpeed;
    int32_t m_nColorIndex;
};

// A group's place in the tree.
struct FlockGroupLinks
{
    uint32_t nFirstChild;  // the children are the bodies [nFirstChild, nFirstChild + nChildCount)
    uint32_t nChildCount;
    uint32_t nParent;  // kNoParent for the root
    int32_t nColorIndex;
    // The colour a leaf group gave its agents when it was filled: the root's
    // fresh start changes its own colour, not theirs.
    int32_t nAgentColorIndex;
    // From a step's first generator state to the state before this group's own
    // draws: a step draws three values for every body in the order of the walk
    // of the tree, the root first.
    CrtRandJump toOwnDraws;
};

class FlockState
{
public:
    static constexpr uint32_t kNoParent = UINT32_MAX;

    // Storage for nAgents agents and the groups of the given level sizes, leaf
    // level first; the fields hold nothing yet. Throws std::bad_alloc.
    FlockState(uint32_t nAgents, uint32_t nGroupSize, const std::vector<uint32_t>& levelSizes);

    uint32_t AgentCount() const { return m_nAgents; }
    uint32_t GroupCount() const { return static_cast<uint32_t>(m_Groups.size()); }
    uint32_t BodyCount() const { return m_nAgents + GroupCount(); }
    uint32_t GroupSize() const { return m_nGroupSize; }
    uint32_t Root() const { return BodyCount() - 1; }
    bool IsGroup(uint32_t nBody) const { return nBody >= m_nAgents; }

    // Levels of groups, 0 the leaf groups; the last holds the root alone.
    size_t LevelCount() const { return m_LevelStarts.size() - 1; }
    uint32_t LevelBegin(size_t nLevel) const { return m_LevelStarts[nLevel]; }
    uint32_t LevelEnd(size_t nLevel) const { return m_LevelStarts[nLevel + 1]; }

    FlockGroupLinks& Group(uint32_t nBody) { return m_Groups[nBody - m_nAgents]; }
    const FlockGroupLinks& Group(uint32_t nBody) const { return m_Groups[nBody - m_nAgents]; }
    // The leaf group that holds agent nAgent.
    uint32_t LeafOf(uint32_t nAgent) const { return LevelEnd(0) - 1 - nAgent / m_nGroupSize; }
    int32_t ColorIndexOf(uint32_t nBody) const
    {
        return IsGroup(nBody) ? Group(nBody).nColorIndex : Group(LeafOf(nBody)).nAgentColorIndex;
    }

    float* Field(int nField) { return m_pFields[nField]; }
    const float* Field(int nField) const { return m_pFields[nField]; }

    Vector3 Get(FlockVector v, uint32_t nBody) const
    {
        const int n = static_cast<int>(v);
        return Vector3(m_pFields[n][nBody], m_pFields[n + 1][nBody], m_pFields[n + 2][nBody]);
    }
    void Set(FlockVector v, uint32_t nBody, const Vector3& value)
    {
        const int n = static_cast<int>(v);
        m_pFields[n][nBody] = value.x;
        m_pFields[n + 1][nBody] = value.y;
        m_pFields[n + 2][nBody] = value.z;
    }
    Vector3 Position(uint32_t nBody) const { return Get(FlockVector::Position, nBody); }
    Vector3 Heading(uint32_t nBody) const { return Get(FlockVector::Heading, nBody); }
    FlockBody Body(uint32_t nBody) const;

    // Every agent's cruise speed, as the speed slider sets it; groups keep theirs.
    void SetAgentSpeed(float fSpeed);

    // Bytes of the fields and links of this flock.
    size_t StateBytes() const;

private:
    struct FreeFields
    {
        void operator()(float* p) const;
    };

    uint32_t m_nAgents;
    uint32_t m_nGroupSize;
    // Where each level of groups begins among the bodies, and one past the root.
    std::vector<uint32_t> m_LevelStarts;
    std::vector<FlockGroupLinks> m_Groups;
    // One allocation for all fields; each field's array is padded to a whole
    // number of cache lines.
    std::unique_ptr<float, FreeFields> m_pStorage;
    size_t m_nFieldStride = 0;
    float* m_pFields[kFlockFieldCount] = {};
};

// The flock the program runs, made and released with its workers by the
// program's start-up and "Restart flock"; null while there is none.
extern FlockState* g_pFlock;
