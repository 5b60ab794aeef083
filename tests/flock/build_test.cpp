/*
 * Checks the tree of groups that BuildFlock makes from an agent count and a group size: its shape,
 * the random state of its groups, its progress reports and what is left after a refused or
 * abandoned build. The tests read the result through the globals g_pFlockRoot and g_Agents. To get
 * the same flock twice, a test destroys the first and seeds the generator again before building
 * the second. The fixture clears the flock after each test but not the progress callback, so a
 * test that sets one takes it off itself.
 */
#include "flock/FlockStateBuild.h"
#include "flock_bits.h"
#include "flock_fixture.h"

#include <cstring>
#include <functional>

namespace {

using Build = FlockTest;

// The agents under a group, in tree order.
void CollectAgents(const FlockEntity* pEntity, std::vector<const FlockEntity*>& agents)
{
    const FlockGroup* pGroup = dynamic_cast<const FlockGroup*>(pEntity);
    if (!pGroup)
    {
        agents.push_back(pEntity);
        return;
    }
    for (const FlockEntity* pChild : pGroup->m_Children)
        CollectAgents(pChild, agents);
}

const FlockGroup* AsGroup(const FlockEntity* pEntity)
{
    return dynamic_cast<const FlockGroup*>(pEntity);
}

// Counts the group levels down the first children only: 0 for an agent, 1 for a group of agents.
// The result holds for the whole tree only while all leaves lie equally deep, and a group passed
// in must have a child.
int Depth(const FlockEntity* pEntity)
{
    const FlockGroup* pGroup = AsGroup(pEntity);
    return pGroup ? 1 + Depth(pGroup->m_Children.front()) : 0;
}

// Folds the raw bytes of five fields of each body into one number, a group before its children.
// Each byte is xored in and the result multiplied, so order counts. Changing the fields, their
// order or the walk changes the golden values below even when the flock is the same.
uint64_t HashFlockState()
{
    uint64_t nHash = 1469598103934665603ull;
    auto mix = [&nHash](const void* p, size_t n) {
        const unsigned char* bytes = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i)
            nHash = (nHash ^ bytes[i]) * 1099511628211ull;
    };
    std::function<void(const FlockEntity*)> visit = [&](const FlockEntity* pEntity) {
        mix(&pEntity->m_vPosition, sizeof(Vector3));
        mix(&pEntity->m_vVelocity, sizeof(Vector3));
        mix(&pEntity->m_vHeading, sizeof(Vector3));
        mix(&pEntity->m_vWanderTarget, sizeof(Vector3));
        mix(&pEntity->m_nColorIndex, sizeof(int32_t));
        if (const FlockGroup* pGroup = AsGroup(pEntity))
            for (const FlockEntity* pChild : pGroup->m_Children)
                visit(pChild);
    };
    visit(g_pFlockRoot);
    return nHash;
}

TEST_F(Build, TwentyAgentsInGroupsOfTen)
{
    ASSERT_EQ(BuildFlock(20, 10), FlockBuildResult::Built);
    ASSERT_EQ(g_Agents.size(), 20u);
    ASSERT_EQ(g_pFlockRoot->m_Children.size(), 2u);
    // The second leaf is taken first.
    const FlockGroup* pFirstChild = AsGroup(g_pFlockRoot->m_Children[0]);
    const FlockGroup* pSecondChild = AsGroup(g_pFlockRoot->m_Children[1]);
    ASSERT_TRUE(pFirstChild && pSecondChild);
    EXPECT_EQ(pFirstChild->m_Children.front(), g_Agents[10]);
    EXPECT_EQ(pSecondChild->m_Children.front(), g_Agents[0]);
    EXPECT_EQ(Depth(g_pFlockRoot), 2);
}

TEST_F(Build, BuildsExactlyTheAgentCount)
{
    struct Case
    {
        int32_t n, g;
        std::vector<size_t> leafSizes;  // in creation order
    };
    const Case cases[] = {
        {5, 10, {5}},
        {1, 10, {1}},
        {25, 10, {10, 10, 5}},
        {7, 2, {2, 2, 2, 1}},
    };
    for (const Case& c : cases)
    {
        ASSERT_EQ(BuildFlock(c.n, c.g), FlockBuildResult::Built) << c.n;
        EXPECT_EQ(g_Agents.size(), size_t(c.n));
        std::vector<const FlockEntity*> inTree;
        CollectAgents(g_pFlockRoot, inTree);
        EXPECT_EQ(inTree.size(), size_t(c.n));

        // Leaves hold consecutive runs of g_Agents, so their sizes in creation
        // order can be read off the list.
        std::vector<size_t> leafSizes;
        // Looks up the leaf that holds agent i, then skips past its whole run. For 25 agents in
        // tens, i goes 0, 10, 20 and ends at 25, giving 10, 10, 5.
        for (size_t i = 0; i < g_Agents.size();)
        {
            const FlockGroup* pLeaf = nullptr;
            std::function<void(const FlockEntity*)> find = [&](const FlockEntity* pEntity) {
                const FlockGroup* pGroup = AsGroup(pEntity);
                if (!pGroup)
                    return;
                for (const FlockEntity* pChild : pGroup->m_Children)
                {
                    if (pChild == g_Agents[i])
                        pLeaf = pGroup;
                    find(pChild);
                }
            };
            find(g_pFlockRoot);
            // A leaf found here has at least the one child that matched, so i moves on and the
            // loop ends.
            ASSERT_NE(pLeaf, nullptr);
            leafSizes.push_back(pLeaf->m_Children.size());
            i += pLeaf->m_Children.size();
        }
        EXPECT_EQ(leafSizes, c.leafSizes) << c.n << " in groups of " << c.g;
        // The fixture's teardown runs once after all cases, so each case clears its own flock
        // before the next build.
        DestroyFlock();
    }
}

TEST_F(Build, HundredAgentsInGroupsOfThree)
{
    ASSERT_EQ(BuildFlock(100, 3), FlockBuildResult::Built);
    EXPECT_EQ(Depth(g_pFlockRoot), 5);  // 34 leaves, then 12, 4, 2 and 1 groups
    // Four groups under two parents split three and one, and the short parent stands first, just
    // as the second leaf did in the flock of twenty.
    ASSERT_EQ(g_pFlockRoot->m_Children.size(), 2u);
    EXPECT_EQ(AsGroup(g_pFlockRoot->m_Children[0])->m_Children.size(), 1u);
    EXPECT_EQ(AsGroup(g_pFlockRoot->m_Children[1])->m_Children.size(), 3u);
    std::vector<const FlockEntity*> agents;
    CollectAgents(g_pFlockRoot, agents);
    EXPECT_EQ(agents.size(), 100u);
}

TEST_F(Build, GroupsGetTheirRandomStateAndColour)
{
    ASSERT_EQ(BuildFlock(200, 10), FlockBuildResult::Built);
    std::function<void(const FlockEntity*)> check = [&](const FlockEntity* pEntity) {
        const FlockGroup* pGroup = AsGroup(pEntity);
        if (!pGroup)
            return;
        EXPECT_GE(pGroup->m_nColorIndex, 1);
        EXPECT_LE(pGroup->m_nColorIndex, 7);
        const D3DXCOLOR expected = m_DebugDraw.ColorFromIndex(UINT(pGroup->m_nColorIndex));
        EXPECT_EQ(std::memcmp(&pGroup->m_Color, &expected, sizeof(D3DXCOLOR)), 0);
        EXPECT_EQ(pGroup->m_fSpeed, 50.0f);
        EXPECT_LE(std::abs(pGroup->m_vHeading.x), 1.0f);
        EXPECT_LE(std::abs(pGroup->m_vHeading.y), 0.1f);
        for (const FlockEntity* pChild : pGroup->m_Children)
            check(pChild);
    };
    check(g_pFlockRoot);
    // The root was placed afresh, at whole-number coordinates in [-800, 799].
    const Vector3& p = g_pFlockRoot->m_vPosition;
    for (float f : {p.x, p.y, p.z})
    {
        EXPECT_EQ(f, std::floor(f));
        EXPECT_GE(f, -800.0f);
        EXPECT_LE(f, 799.0f);
    }
    EXPECT_GE(g_vGoal.x, -800.0f);
    EXPECT_LE(g_vGoal.x, 800.0f);
    EXPECT_LE(std::abs(g_vGoal.y), 5.0f);
}

TEST_F(Build, RejectsCountsItCannotBuild)
{
    struct Case
    {
        int32_t n, g;
        FlockBuildResult expected;
    };
    // With groups of one, a level never shrinks: 20 leaves would need 20 parents, and no single
    // root would be reached. The size is refused even for one agent.
    const Case cases[] = {
        {20, 1, FlockBuildResult::BadGroupSize},  {1, 1, FlockBuildResult::BadGroupSize},
        {20, 0, FlockBuildResult::BadGroupSize},  {20, -3, FlockBuildResult::BadGroupSize},
        {0, 10, FlockBuildResult::BadAgentCount}, {-5, 10, FlockBuildResult::BadAgentCount},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(BuildFlock(c.n, c.g), c.expected) << c.n << ", " << c.g;
        EXPECT_EQ(g_pFlockRoot, nullptr);
        EXPECT_TRUE(g_Agents.empty());
    }
}

TEST_F(Build, SameSettingsGiveTheSameFlockBitForBit)
{
    ASSERT_EQ(BuildFlock(500, 7), FlockBuildResult::Built);
    const uint64_t nFirst = HashFlockState();
    DestroyFlock();
    // Puts the generator back where SetUp left it; otherwise the second build would carry on from
    // the first one's last draw.
    crt_srand(1);
    ASSERT_EQ(BuildFlock(500, 7), FlockBuildResult::Built);
    EXPECT_EQ(HashFlockState(), nFirst);
}

TEST_F(Build, UnseededFlockAndItsStepsMatchTheGoldenState)
{
    // Golden values: any change to a draw order, a constant or the arithmetic of
    // a step changes them.
    ASSERT_EQ(BuildFlock(1000, 10), FlockBuildResult::Built);
    // Checked before any step, so a mismatch here points to the build, while one that shows only
    // after the 120 steps, two seconds of flock time, points to Update.
    EXPECT_EQ(HashFlockState(), 0xa8b92886ebcfbe5bull) << std::hex << HashFlockState();
    FlockEntityList noSiblings;
    for (int i = 0; i < 120; ++i)
        g_pFlockRoot->Update(1.0f / 60.0f, nullptr, &noSiblings);
    EXPECT_EQ(HashFlockState(), 0x0be3bc2943d14a8bull) << std::hex << HashFlockState();
}

struct ProgressReport
{
    int32_t nPlaced;
    int32_t nTotal;
};

bool RecordProgress(int32_t nPlaced, int32_t nTotal, void* pContext)
{
    static_cast<std::vector<ProgressReport>*>(pContext)->push_back({nPlaced, nTotal});
    return true;
}

// A build tells how far it has got: 0 first, then every 65,536 agents or so
// (a group more at most), the whole count last.
TEST_F(Build, ReportsItsProgressFromStartToEnd)
{
    constexpr int32_t kReportEvery = 1 << 16;
    struct Case
    {
        int32_t n, g;
    };
    // One agent gives just the reports 0 and 1. A count of exactly 65,536 puts the end on the
    // reporting mark, where it must still be told only once.
    const Case cases[] = {{1, 10}, {kReportEvery, 10}, {3 * kReportEvery + 5, 7}, {200003, 2}};
    for (const Case& c : cases)
    {
        std::vector<ProgressReport> reports;
        SetFlockBuildProgressCallback(RecordProgress, &reports);
        const FlockBuildResult result = BuildFlock(c.n, c.g);
        // Taken off before the first ASSERT, which leaves the test at once when it fails: the
        // callback would otherwise keep pointing at a vector that is gone.
        SetFlockBuildProgressCallback(nullptr, nullptr);
        ASSERT_EQ(result, FlockBuildResult::Built) << c.n;
        ASSERT_GE(reports.size(), 2u) << c.n;
        EXPECT_EQ(reports.front().nPlaced, 0) << c.n;
        EXPECT_EQ(reports.back().nPlaced, c.n) << c.n;
        for (size_t i = 1; i < reports.size(); ++i)
        {
            EXPECT_EQ(reports[i].nTotal, c.n);
            EXPECT_GT(reports[i].nPlaced, reports[i - 1].nPlaced) << c.n << ", report " << i;
            // The extra group allows for a mark passed in the middle of a leaf: with groups of 7
            // it is reached after 9,363 groups, which is 65,541 agents, 5 more than the interval.
            EXPECT_LE(reports[i].nPlaced - reports[i - 1].nPlaced, kReportEvery + c.g) << c.n << ", report " << i;
        }
        DestroyFlock();
    }
}

// Says go on to the reports before number nGiveUpAt (0 is the one at the
// start) and give up at that one; counts the reports up to the end's.
struct GivingUpProgress
{
    int nGiveUpAt;
    int nReports = 0;
    bool bEndReported = false;
};

// The end's report is recognised by its equal counts and left out of nReports. With nGiveUpAt 1,
// the first report compares 0 < 1 and goes on, the second compares 1 < 1 and gives up, leaving
// nReports at 2.
bool GiveUpProgress(int32_t nPlaced, int32_t nTotal, void* pContext)
{
    GivingUpProgress& progress = *static_cast<GivingUpProgress*>(pContext);
    if (nPlaced == nTotal)
    {
        progress.bEndReported = true;
        return true;
    }
    return progress.nReports++ < progress.nGiveUpAt;
}

// A build its callback gives up, at the start or partway through the agents,
// stops at that report, still reports its end, and leaves nothing behind: the
// next build from the same generator state is the one an untouched run makes.
TEST_F(Build, GivenUpByItsProgressCallbackStopsAndLeavesNothingBehind)
{
    // More than four reporting intervals, so that report 3, the latest one given up at, still
    // comes before the end.
    constexpr int32_t nAgents = 4 * kAgentsPerProgressReport + 5;
    constexpr int32_t nGroupSize = 7;
    crt_srand(5);
    ASSERT_EQ(BuildFlock(nAgents, nGroupSize), FlockBuildResult::Built);
    const FlockBits untouched = CaptureTree(g_pFlockRoot);
    DestroyFlock();
    WorkerPool workers(3);

    // Both ways of building, into the globals and into a state of the caller's with worker
    // threads, must obey the same callback.
    const std::function<FlockBuildResult()> builders[] = {
        [] { return BuildFlock(nAgents, nGroupSize); },
        [&] {
            std::unique_ptr<FlockState> pState;
            const FlockBuildResult result = BuildFlockState(nAgents, nGroupSize, workers, &pState);
            EXPECT_EQ(pState, nullptr) << "a build given up hands out no flock";
            return result;
        },
    };
    for (size_t nBuilder = 0; nBuilder < std::size(builders); ++nBuilder)
    {
        for (const int nGiveUpAt : {0, 1, 3})
        {
            GivingUpProgress progress{nGiveUpAt};
            SetFlockBuildProgressCallback(GiveUpProgress, &progress);
            const FlockBuildResult result = builders[nBuilder]();
            SetFlockBuildProgressCallback(nullptr, nullptr);
            EXPECT_EQ(result, FlockBuildResult::GivenUp) << "builder " << nBuilder << ", report " << nGiveUpAt;
            // One more than nGiveUpAt because the refused report is counted too; a higher number
            // means the build asked again after the refusal.
            EXPECT_EQ(progress.nReports, nGiveUpAt + 1) << "builder " << nBuilder << " went on after giving up";
            EXPECT_TRUE(progress.bEndReported) << "builder " << nBuilder << ", report " << nGiveUpAt;
            EXPECT_EQ(g_pFlockRoot, nullptr);
            EXPECT_TRUE(g_Agents.empty());
        }
    }
    // Abandoned builds may have drawn from the generator, so it is seeded again as for the
    // untouched flock.
    crt_srand(5);
    ASSERT_EQ(BuildFlock(nAgents, nGroupSize), FlockBuildResult::Built);
    EXPECT_EQ(FirstDifference(untouched, CaptureTree(g_pFlockRoot)), "none");
}

}  // namespace
