#include "render/MetricsHistory.h"

void MetricsHistory::Add(const PlottedSample& sample)
{
    // The latest sample held stands for the newest values until it lies the
    // spacing past the one before it: each sample taken before then replaces
    // it, so that the latest values show at any frame rate.
    if (m_nCount > 1 && Latest().dTime - At(m_nCount - 2).dTime < kSpacingSeconds)
    {
        m_samples[(m_nFirst + m_nCount - 1) % kCapacity] = sample;
        return;
    }
    if (m_nCount == kCapacity)
    {
        m_nFirst = (m_nFirst + 1) % kCapacity;
        --m_nCount;
    }
    m_samples[(m_nFirst + m_nCount) % kCapacity] = sample;
    ++m_nCount;
    while (m_nCount > 1 && sample.dTime - At(0).dTime > kSpanSeconds)
    {
        m_nFirst = (m_nFirst + 1) % kCapacity;
        --m_nCount;
    }
}

void MetricsHistory::Clear()
{
    m_nFirst = 0;
    m_nCount = 0;
}
