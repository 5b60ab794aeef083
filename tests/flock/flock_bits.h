// Every field of every body of a flock as raw bits, in the order of the walk
// of its tree (a group before its children, children in list order), from a
// tree of objects or from the flock's arrays, so the two can be compared bit
// for bit, with the calling thread's generator state.
#pragma once

#include "flock/FlockGroup.h"
#include "flock/FlockState.h"
#include "platform/win32/crt_random.h"

#include <bit>
#include <functional>
#include <string>
#include <vector>

struct FlockBits
{
    std::vector<uint32_t> bits;
    uint32_t nGeneratorState = 0;

    void Add(const Vector3& v)
    {
        bits.push_back(std::bit_cast<uint32_t>(v.x));
        bits.push_back(std::bit_cast<uint32_t>(v.y));
        bits.push_back(std::bit_cast<uint32_t>(v.z));
    }
    void Add(float f) { bits.push_back(std::bit_cast<uint32_t>(f)); }
    void Add(int32_t n) { bits.push_back(static_cast<uint32_t>(n)); }
};

constexpr size_t kBitsPerBody = 17;

inline FlockBits CaptureTree(const FlockEntity* pRoot)
{
    FlockBits captured;
    std::function<void(const FlockEntity*)> visit = [&](const FlockEntity* pEntity) {
        captured.Add(pEntity->m_vPosition);
        captured.Add(pEntity->m_vVelocity);
        captured.Add(pEntity->m_vHeading);
        captured.Add(pEntity->m_vSteeringForce);
        captured.Add(pEntity->m_vWanderTarget);
        captured.Add(pEntity->m_fSpeed);
        captured.Add(pEntity->m_nColorIndex);
        if (const FlockGroup* pGroup = dynamic_cast<const FlockGroup*>(pEntity))
            for (const FlockEntity* pChild : pGroup->m_Children)
                visit(pChild);
    };
    visit(pRoot);
    captured.nGeneratorState = crt_rand_state();
    return captured;
}

inline FlockBits CaptureState(const FlockState& state)
{
    FlockBits captured;
    std::function<void(uint32_t)> visit = [&](uint32_t nBody) {
        const FlockBody body = state.Body(nBody);
        captured.Add(body.m_vPosition);
        captured.Add(body.m_vVelocity);
        captured.Add(body.m_vHeading);
        captured.Add(body.m_vSteeringForce);
        captured.Add(body.m_vWanderTarget);
        captured.Add(body.m_fSpeed);
        captured.Add(body.m_nColorIndex);
        if (state.IsGroup(nBody))
        {
            const FlockGroupLinks& links = state.Group(nBody);
            for (uint32_t nChild = links.nFirstChild; nChild < links.nFirstChild + links.nChildCount; ++nChild)
                visit(nChild);
        }
    };
    visit(state.Root());
    captured.nGeneratorState = crt_rand_state();
    return captured;
}

// The first body (in walk order) whose bits differ, or "none".
inline std::string FirstDifference(const FlockBits& expected, const FlockBits& actual)
{
    if (expected.bits.size() != actual.bits.size())
        return "different body counts: " + std::to_string(expected.bits.size() / kBitsPerBody) + " and " +
               std::to_string(actual.bits.size() / kBitsPerBody);
    for (size_t i = 0; i < expected.bits.size(); ++i)
        if (expected.bits[i] != actual.bits[i])
            return "body " + std::to_string(i / kBitsPerBody) + ", field word " + std::to_string(i % kBitsPerBody);
    return "none";
}
