// The plot's ring of samples: whatever the frame rate, it holds the last
// minute, oldest first, no sample of it lost but those closer than the spacing,
// and the latest always the one just taken.
#include "render/MetricsHistory.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

PlottedSample SampleAt(double dTime)
{
    const float f = static_cast<float>(dTime);
    return {dTime, {f, f + 1.0f, f + 2.0f, f + 3.0f}};
}

TEST(MetricsHistory, HoldsTheLastMinuteAtAnyFrameRate)
{
    for (const double dFrameSeconds : {1.0 / 240.0, 1.0 / 60.0, 0.1, 0.25, 1.0})
    {
        SCOPED_TRACE(dFrameSeconds);
        MetricsHistory history;
        const int nFrames = static_cast<int>(150.0 / dFrameSeconds);
        for (int n = 1; n <= nFrames; ++n)
        {
            history.Add(SampleAt(n * dFrameSeconds));
            ASSERT_LE(history.Count(), MetricsHistory::kCapacity);
            ASSERT_EQ(history.Latest().dTime, n * dFrameSeconds) << "the latest sample is the one just taken";
        }
        const double dLatest = nFrames * dFrameSeconds;
        EXPECT_GE(history.At(0).dTime, dLatest - MetricsHistory::kSpanSeconds);
        // The oldest held lies within a gap of the minute's start: nothing of
        // the minute was dropped.
        EXPECT_LE(history.At(0).dTime,
                  dLatest - MetricsHistory::kSpanSeconds + std::max(dFrameSeconds, MetricsHistory::kSpacingSeconds));
        for (size_t n = 1; n < history.Count(); ++n)
        {
            EXPECT_GT(history.At(n).dTime, history.At(n - 1).dTime);
            EXPECT_EQ(history.At(n).values[3], static_cast<float>(history.At(n).dTime) + 3.0f);
        }
    }
}

TEST(MetricsHistory, ClearedHoldsNothingAndFillsAgain)
{
    MetricsHistory history;
    for (int n = 0; n < 2000; ++n)
        history.Add(SampleAt(n * 0.5));
    history.Clear();
    EXPECT_EQ(history.Count(), 0u);
    history.Add(SampleAt(3.0));
    ASSERT_EQ(history.Count(), 1u);
    EXPECT_EQ(history.At(0).dTime, 3.0);
}

}  // namespace
