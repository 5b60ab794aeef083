// The sim's copy of the weights' ranges, which it keeps because it may not
// depend on the program, is the panel's table to the last number: a sweep
// refuses exactly the values the panel's sliders cannot reach.

#include "SimWeights.h"
#include "app/Tunables.h"

#include <gtest/gtest.h>

namespace {

TEST(SimWeights, AreThePanelsTunablesWithTheirSliderRanges)
{
    ASSERT_EQ(SimWeights().size(), kTunables.size());
    for (size_t i = 0; i < kTunables.size(); ++i)
    {
        const Tunable& tunable = kTunables[i];
        const SimWeight& weight = SimWeights()[i];
        SCOPED_TRACE(tunable.szName);
        EXPECT_STREQ(weight.szName, tunable.szName);
        EXPECT_EQ(weight.pfValue, tunable.pfValue);
        EXPECT_EQ(weight.pfSquare, tunable.pfSquare);
        EXPECT_EQ(weight.fMin, static_cast<float>(tunable.nMin) / static_cast<float>(tunable.nScale));
        EXPECT_EQ(weight.fMax, static_cast<float>(tunable.nMax) / static_cast<float>(tunable.nScale));
        EXPECT_EQ(weight.nScale, tunable.nScale);
    }
}

}  // namespace
