#include "flock/FlockMetrics.h"

FlockMeasurer::FlockMeasurer(const FlockState& state, WorkerPool& workers)
    : m_Workers(workers), m_nLevels(state.LevelCount() + 1)
{
}

void FlockMeasurer::Measure(const FlockState&, float, bool, const Vector3&, FlockMetrics* pOut)
{
    pOut->levels.resize(m_nLevels);
}
