// The last minute of the four measures the plot draws, in a ring made once, so
// that a frame's sample costs no allocation.
#pragma once

#include <array>
#include <cstddef>

// The plot's measures, top to bottom: the agents' polarisation, milling,
// spread and mean nearest-sibling distance.
constexpr size_t kPlottedMeasures = 4;

struct PlottedSample
{
    double dTime;  // the flock's seconds since its start
    std::array<float, kPlottedMeasures> values;
};

class MetricsHistory
{
public:
    // The time the plot spans, back from the latest sample.
    static constexpr double kSpanSeconds = 60.0;
    // Samples closer than this to the one before them give way to the newer: a
    // minute holds at most kSpanSeconds / kSpacingSeconds + 1 of them, whatever
    // the frame rate.
    static constexpr double kSpacingSeconds = 0.1;
    static constexpr size_t kCapacity = static_cast<size_t>(kSpanSeconds / kSpacingSeconds) + 2;

    void Add(const PlottedSample& sample);
    void Clear();
    size_t Count() const { return m_nCount; }
    // The nth sample held, 0 the oldest.
    const PlottedSample& At(size_t n) const { return m_samples[(m_nFirst + n) % kCapacity]; }
    const PlottedSample& Latest() const { return At(m_nCount - 1); }

private:
    std::array<PlottedSample, kCapacity> m_samples{};
    size_t m_nFirst = 0;
    size_t m_nCount = 0;
};
