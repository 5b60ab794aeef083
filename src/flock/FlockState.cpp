/*
 * Lays out the flock's arrays and reads them back. The constructor turns the level sizes into body
 * indices and cuts one aligned block into a padded array for each field. The other methods index
 * those arrays by body number, so Body has meaningful values to return once the build has written
 * the fields.
 */
#include "flock/FlockState.h"

#include <cstdlib>
#include <new>

FlockState* g_pFlock = nullptr;

namespace {

constexpr size_t kFloatsPerCacheLine = 16;

}  // namespace

void FlockState::FreeFields::operator()(float* p) const
{
    // The block comes from std::aligned_alloc, so it goes back through free, not delete.
    std::free(p);
}

FlockState::FlockState(uint32_t nAgents, uint32_t nGroupSize, const std::vector<uint32_t>& levelSizes)
    : m_nAgents(nAgents), m_nGroupSize(nGroupSize)
{
    // Running ends of the levels: 20 agents with levels {5, 2, 1} give 20, 25, 27, 28, hence 8
    // groups.
    m_LevelStarts.push_back(nAgents);
    for (uint32_t nSize : levelSizes)
        m_LevelStarts.push_back(m_LevelStarts.back() + nSize);
    m_Groups.resize(m_LevelStarts.back() - nAgents);

    // Rounds up to 16 floats, so 28 bodies take 32; the byte count is then a multiple of the
    // alignment, as aligned_alloc asks.
    m_nFieldStride = (size_t(BodyCount()) + kFloatsPerCacheLine - 1) / kFloatsPerCacheLine * kFloatsPerCacheLine;
    // Left unfilled: the build writes every field of every body, on the worker
    // that will step it, which is where its pages are then first touched.
    const size_t nBytes = m_nFieldStride * kFlockFieldCount * sizeof(float);
    m_pStorage.reset(static_cast<float*>(std::aligned_alloc(kFloatsPerCacheLine * sizeof(float), nBytes)));
    if (!m_pStorage)
        throw std::bad_alloc();
    for (int i = 0; i < kFlockFieldCount; ++i)
        m_pFields[i] = m_pStorage.get() + size_t(i) * m_nFieldStride;
}

FlockBody FlockState::Body(uint32_t nBody) const
{
    FlockBody body;
    body.m_vPosition = Get(FlockVector::Position, nBody);
    body.m_vVelocity = Get(FlockVector::Velocity, nBody);
    body.m_vHeading = Get(FlockVector::Heading, nBody);
    body.m_vSteeringForce = Get(FlockVector::SteeringForce, nBody);
    body.m_vWanderTarget = Get(FlockVector::WanderTarget, nBody);
    body.m_fSpeed = m_pFields[kSpeed][nBody];
    body.m_nColorIndex = ColorIndexOf(nBody);
    return body;
}

void FlockState::SetAgentSpeed(float fSpeed)
{
    float* pSpeed = m_pFields[kSpeed];
    for (uint32_t i = 0; i < m_nAgents; ++i)
        pSpeed[i] = fSpeed;
}

size_t FlockState::StateBytes() const
{
    return m_nFieldStride * kFlockFieldCount * sizeof(float) + m_Groups.size() * sizeof(FlockGroupLinks) +
           m_LevelStarts.size() * sizeof(uint32_t);
}
