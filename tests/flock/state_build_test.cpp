// The flock built into arrays on the workers against the tree of objects that
// the sequential construction makes from the same generator state: every body,
// its colour, the tree's shape, the goal and the generator state after.
#include "flock/FlockStateBuild.h"
#include "flock_bits.h"
#include "flock_fixture.h"

#include <bit>
#include <tuple>

namespace {

using StateBuild = FlockTest;

TEST_F(StateBuild, BuildsTheSequentialTreeBitForBit)
{
    // The sizes run from a lone agent through a part-filled group (5 of 10) and two exact groups
    // (20 of 10) to counts with a remainder: 1001 is 14 * 70 + 21. The last is 196615 agents.
    for (auto [nAgents, nGroupSize] :
         {std::tuple{1, 10}, std::tuple{5, 10}, std::tuple{20, 10}, std::tuple{100, 3}, std::tuple{37, 4},
          std::tuple{1000, 2}, std::tuple{1001, 70}, std::tuple{100003, 10}, std::tuple{65536 * 3 + 7, 11}})
    {
        // The previous pass leaves a tree behind, so it is torn down before the next build.
        DestroyFlock();
        crt_srand(5);
        ASSERT_EQ(BuildFlock(nAgents, nGroupSize), FlockBuildResult::Built);
        const FlockBits built = CaptureTree(g_pFlockRoot);
        // The goal is global and the array build writes it again, so the sequential value is
        // copied first.
        const Vector3 vGoal = g_vGoal;
        DestroyFlock();

        // The worker count may change who does the work, but not one bit of the result.
        for (int nWorkers : {1, 2, 5, 0})
        {
            WorkerPool workers(nWorkers);
            // Clearing the goal makes the later comparison prove that the array build sets it,
            // rather than finding the value left by the tree build.
            g_vGoal = Vector3();
            crt_srand(5);
            std::unique_ptr<FlockState> pState;
            ASSERT_EQ(BuildFlockState(nAgents, nGroupSize, workers, &pState), FlockBuildResult::Built);
            const FlockBits arrays = CaptureState(*pState);
            EXPECT_EQ(FirstDifference(built, arrays), "none")
                << nAgents << " agents in groups of " << nGroupSize << " on " << workers.WorkerCount() << " workers";
            // An equal end state means that draws made after the build also continue identically.
            EXPECT_EQ(arrays.nGeneratorState, built.nGeneratorState) << nAgents << " agents";
            using Bits = std::array<uint32_t, 3>;
            // Comparing bits is stricter than comparing floats, where 0 and -0 count as equal.
            EXPECT_EQ(std::bit_cast<Bits>(g_vGoal), std::bit_cast<Bits>(vGoal)) << nAgents << " agents";
            EXPECT_EQ(pState->AgentCount(), uint32_t(nAgents));
            EXPECT_EQ(g_nNumAgents, nAgents);
            EXPECT_EQ(g_nGroupSize, nGroupSize);
        }
    }
}

TEST_F(StateBuild, EveryAgentKnowsItsLeafGroup)
{
    WorkerPool workers(2);
    std::unique_ptr<FlockState> pState;
    ASSERT_EQ(BuildFlockState(1003, 10, workers, &pState), FlockBuildResult::Built);
    // Level 0 holds the leaves, whose child range numbers agents directly. With 1003 agents in
    // groups of 10 the count does not divide evenly, so a short group is covered too.
    for (uint32_t nLeaf = pState->LevelBegin(0); nLeaf < pState->LevelEnd(0); ++nLeaf)
    {
        const FlockGroupLinks& links = pState->Group(nLeaf);
        for (uint32_t nAgent = links.nFirstChild; nAgent < links.nFirstChild + links.nChildCount; ++nAgent)
        {
            ASSERT_EQ(pState->LeafOf(nAgent), nLeaf) << "agent " << nAgent;
            ASSERT_EQ(pState->ColorIndexOf(nAgent), links.nColorIndex) << "agent " << nAgent;
        }
    }
}

TEST_F(StateBuild, RejectsCountsItCannotBuild)
{
    WorkerPool workers(2);
    std::unique_ptr<FlockState> pState;
    EXPECT_EQ(BuildFlockState(0, 10, workers, &pState), FlockBuildResult::BadAgentCount);
    EXPECT_EQ(BuildFlockState(-5, 10, workers, &pState), FlockBuildResult::BadAgentCount);
    // With one child per group, each level would be as wide as the one below and never narrow to a
    // root.
    EXPECT_EQ(BuildFlockState(10, 1, workers, &pState), FlockBuildResult::BadGroupSize);
    // A rejected build hands out no state.
    EXPECT_EQ(pState, nullptr);
}

}  // namespace
