// The parallel stepper against the recursive walk it stands in for: after the
// same steps from the same flock, every entity must hold the same bits and the
// calling thread's generator the same state, whatever the tree, the time step,
// the tunables between steps and the number of workers.
#include "flock/FlockStepper.h"
#include "flock_fixture.h"
#include "foundation/RandomFloat.h"

#include <array>
#include <bit>
#include <functional>
#include <ostream>
#include <string>
#include <tuple>

namespace {

constexpr int kSteps = 5;
constexpr float kFrame = 1.0f / 60.0f;

// Every field a step writes, as raw bits, for the entities in tree order.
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
};

constexpr size_t kBitsPerEntity = 16;

FlockBits Capture(const FlockEntity* pRoot)
{
    FlockBits captured;
    std::function<void(const FlockEntity*)> visit = [&](const FlockEntity* pEntity) {
        captured.Add(pEntity->m_vPosition);
        captured.Add(pEntity->m_vVelocity);
        captured.Add(pEntity->m_vHeading);
        captured.Add(pEntity->m_vSteeringForce);
        captured.Add(pEntity->m_vWanderTarget);
        captured.bits.push_back(std::bit_cast<uint32_t>(pEntity->m_fSpeed));
        if (const FlockGroup* pGroup = dynamic_cast<const FlockGroup*>(pEntity))
            for (const FlockEntity* pChild : pGroup->m_Children)
                visit(pChild);
    };
    visit(pRoot);
    captured.nGeneratorState = crt_rand_state();
    return captured;
}

// The first entity (in tree order) whose bits differ, or "none".
std::string FirstDifference(const FlockBits& expected, const FlockBits& actual)
{
    if (expected.bits.size() != actual.bits.size())
        return "different entity counts";
    for (size_t i = 0; i < expected.bits.size(); ++i)
        if (expected.bits[i] != actual.bits[i])
            return "entity " + std::to_string(i / kBitsPerEntity) + ", field word " +
                   std::to_string(i % kBitsPerEntity);
    return "none";
}

// The tunables as the panel leaves them after a few moves of its sliders:
// each base value with its square, the view distance raised with the
// separation distance.
void MoveSliders(int nStep)
{
    switch (nStep % 3)
    {
    case 0:
        g_fSeparationDistance = 80.0f;
        g_fSeparationDistanceSq = 6400.0f;
        g_fViewDistance = 80.0f;
        g_fViewDistanceSq = 6400.0f;
        break;
    case 1:
        g_fMaxSpeed = 20.0f;
        g_fMaxSpeedSq = 400.0f;
        g_fGoalWeight = 0.7f;
        break;
    default:
        g_fAlignmentWeight = 3.0f;
        g_fCohesionWeight = 9.5f;
        g_fWanderWeight = 2.5f;
        g_fSeparationWeight = 120.0f;
        break;
    }
}

struct StepCase
{
    int32_t nAgents;
    int32_t nGroupSize;
    float fElapsedTime;
    bool bSeekToGoal;
    bool bMoveSliders;
};

std::ostream& operator<<(std::ostream& out, const StepCase& c)
{
    return out << c.nAgents << " agents in groups of " << c.nGroupSize << ", step " << c.fElapsedTime
               << (c.bSeekToGoal ? ", seeking" : "") << (c.bMoveSliders ? ", sliders moved" : "");
}

// The case as a test name, such as 100000_in_10s_16ms_seeking_sliders.
std::string CaseName(const StepCase& c)
{
    const int nMilliseconds = static_cast<int>(c.fElapsedTime * 1000.0f);
    return std::to_string(c.nAgents) + "_in_" + std::to_string(c.nGroupSize) + "s_" + std::to_string(nMilliseconds) +
           "ms" + (c.bSeekToGoal ? "_seeking" : "") + (c.bMoveSliders ? "_sliders" : "");
}

class Stepper : public FlockTest, public ::testing::WithParamInterface<StepCase>
{
protected:
    void TearDown() override
    {
        FlockTest::TearDown();
        RestoreTunables();
    }

    // The flock of the case, stepped kSteps times by fnStep.
    FlockBits Run(const std::function<void(float, FlockEntityList*)>& fnStep)
    {
        const StepCase& c = GetParam();
        DestroyFlock();
        RestoreTunables();
        crt_srand(1);
        EXPECT_EQ(BuildFlock(c.nAgents, c.nGroupSize), FlockBuildResult::Built);
        g_bSeekToGoal = c.bSeekToGoal;
        FlockEntityList rootSiblings;
        for (int nStep = 0; nStep < kSteps; ++nStep)
        {
            if (c.bMoveSliders)
                MoveSliders(nStep);
            fnStep(c.fElapsedTime, &rootSiblings);
        }
        return Capture(g_pFlockRoot);
    }

    static void RestoreTunables()
    {
        g_fAlignmentWeight = 12.0f;
        g_fSeparationWeight = 788.0f;
        g_fCohesionWeight = 5.0f;
        g_fGoalWeight = 5.0f;
        g_fWanderWeight = 10.0f;
        g_fViewDistance = 50.0f;
        g_fViewDistanceSq = 2500.0f;
        g_fSeparationDistance = 60.0f;
        g_fSeparationDistanceSq = 3600.0f;
        g_fMaxSpeed = 50.0f;
        g_fMaxSpeedSq = 2500.0f;
    }
};

TEST_P(Stepper, LeavesTheSameBitsAsTheWalk)
{
    const FlockBits walked = Run([](float fElapsedTime, FlockEntityList* pRootSiblings) {
        g_pFlockRoot->Update(fElapsedTime, nullptr, pRootSiblings);
    });
    // Pieces of one entity put every list on a level of its own; the default
    // steps all but the largest subtrees whole.
    for (uint64_t nEntitiesPerPiece : {uint64_t(1), uint64_t(16), FlockStepper::kEntitiesPerPiece})
    {
        for (int nWorkers : {1, 2, 3, 0})
        {
            WorkerPool workers(nWorkers);
            std::unique_ptr<FlockStepper> pStepper;
            const FlockBits stepped = Run([&](float fElapsedTime, FlockEntityList* pRootSiblings) {
                if (!pStepper)
                    pStepper = std::make_unique<FlockStepper>(g_pFlockRoot, workers, nEntitiesPerPiece);
                pStepper->Step(fElapsedTime, pRootSiblings);
            });
            EXPECT_EQ(nWorkers == 1, !pStepper->IsParallel());
            EXPECT_EQ(FirstDifference(walked, stepped), "none")
                << workers.WorkerCount() << " workers, pieces of " << nEntitiesPerPiece;
            EXPECT_EQ(stepped.nGeneratorState, walked.nGeneratorState)
                << workers.WorkerCount() << " workers, pieces of " << nEntitiesPerPiece;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(, Stepper,
                         ::testing::Values(StepCase{1, 10, kFrame, false, false}, StepCase{5, 10, kFrame, true, false},
                                           StepCase{20, 10, kFrame, false, true}, StepCase{100, 3, 0.0f, true, true},
                                           StepCase{37, 4, 0.25f, false, true}, StepCase{37, 4, kFrame, true, false},
                                           StepCase{1000, 2, 0.25f, true, true},
                                           StepCase{1000, 2, kFrame, false, false},
                                           StepCase{100000, 10, kFrame, true, true},
                                           StepCase{100000, 10, 0.0f, false, false},
                                           StepCase{100000, 10, 0.25f, true, false}),
                         [](const ::testing::TestParamInfo<StepCase>& info) { return CaseName(info.param); });

// What the agents held when the stepper told of them, by their index in g_Agents.
std::vector<Vector3> s_VisitedPositions;
std::vector<int> s_Visits;

void RecordVisit(size_t nBegin, size_t nEnd)
{
    for (size_t i = nBegin; i < nEnd; ++i)
    {
        ++s_Visits[i];
        s_VisitedPositions[i] = g_Agents[i]->m_vPosition;
    }
}

using VisitingStepper = FlockTest;

TEST_F(VisitingStepper, TellsOfEveryAgentOnceAfterItsStep)
{
    for (auto [nAgents, nGroupSize, nEntitiesPerPiece] : {std::tuple{37, 4, 16}, std::tuple{100000, 10, 2048}})
    {
        DestroyFlock();
        ASSERT_EQ(BuildFlock(nAgents, nGroupSize), FlockBuildResult::Built);
        WorkerPool workers(3);
        FlockStepper stepper(g_pFlockRoot, workers, nEntitiesPerPiece);
        ASSERT_TRUE(stepper.VisitsAgents()) << nAgents << " agents";
        s_Visits.assign(g_Agents.size(), 0);
        s_VisitedPositions.assign(g_Agents.size(), Vector3());
        FlockEntityList rootSiblings;

        stepper.Step(kFrame, &rootSiblings, RecordVisit);

        for (size_t i = 0; i < g_Agents.size(); ++i)
        {
            ASSERT_EQ(s_Visits[i], 1) << "agent " << i << " of " << nAgents;
            using Bits = std::array<uint32_t, 3>;
            ASSERT_EQ(std::bit_cast<Bits>(s_VisitedPositions[i]), std::bit_cast<Bits>(g_Agents[i]->m_vPosition))
                << "agent " << i << " of " << nAgents << " was told of before it moved";
        }
    }
}

using HandBuiltStepper = FlockTest;

// A tree the construction never makes: agents beside groups in one list, a
// group without children, and leaves at different depths.
TEST_F(HandBuiltStepper, MixedListsAndEmptyGroupsLeaveTheSameBits)
{
    auto makeTree = [] {
        crt_srand(7);
        auto randomVector = [](float fRange) {
            Vector3 v;
            v.x = RandomFloat(-fRange, fRange);
            v.y = RandomFloat(-fRange, fRange);
            v.z = RandomFloat(-fRange, fRange);
            return v;
        };
        auto place = [&](FlockEntity* pEntity) {
            pEntity->m_vPosition = randomVector(40.0f);
            pEntity->m_vHeading = randomVector(1.0f).Normalized();
            pEntity->m_fSpeed = 30.0f;
            return pEntity;
        };
        FlockGroup* pRoot = static_cast<FlockGroup*>(place(new FlockGroup));
        FlockGroup* pLeaf = static_cast<FlockGroup*>(place(new FlockGroup));
        FlockGroup* pEmpty = static_cast<FlockGroup*>(place(new FlockGroup));
        FlockGroup* pUpper = static_cast<FlockGroup*>(place(new FlockGroup));
        FlockGroup* pLower = static_cast<FlockGroup*>(place(new FlockGroup));
        for (int i = 0; i < 3; ++i)
            pLeaf->m_Children.push_back(place(new FlockAgent));
        for (int i = 0; i < 2; ++i)
            pLower->m_Children.push_back(place(new FlockAgent));
        pUpper->m_Children = {pLower, place(new FlockAgent)};
        pRoot->m_Children = {place(new FlockAgent), pLeaf, pEmpty, place(new FlockAgent), pUpper};
        return std::unique_ptr<FlockGroup>(pRoot);
    };

    FlockEntityList rootSiblings;
    auto pWalked = makeTree();
    crt_srand(11);
    for (int nStep = 0; nStep < kSteps; ++nStep)
        pWalked->Update(kFrame, nullptr, &rootSiblings);
    const FlockBits walked = Capture(pWalked.get());

    WorkerPool workers(3);
    for (uint64_t nEntitiesPerPiece : {1, 3, 1000})
    {
        auto pStepped = makeTree();
        FlockStepper stepper(pStepped.get(), workers, nEntitiesPerPiece);
        ASSERT_TRUE(stepper.IsParallel());
        EXPECT_FALSE(stepper.VisitsAgents()) << "agents beside groups, and none in g_Agents";
        crt_srand(11);
        for (int nStep = 0; nStep < kSteps; ++nStep)
            stepper.Step(kFrame, &rootSiblings);
        const FlockBits stepped = Capture(pStepped.get());

        EXPECT_EQ(FirstDifference(walked, stepped), "none") << "pieces of " << nEntitiesPerPiece;
        EXPECT_EQ(stepped.nGeneratorState, walked.nGeneratorState) << "pieces of " << nEntitiesPerPiece;
    }
}

}  // namespace

TEST(CrtRandJump, JumpingAheadMatchesDrawing)
{
    for (uint64_t k : {0ull, 1ull, 2ull, 3ull, 1000ull, 65537ull})
    {
        crt_srand(12345);
        for (uint64_t i = 0; i < k; ++i)
            crt_rand();
        EXPECT_EQ(CrtRandJump::Ahead(k).Apply(12345), crt_rand_state()) << k << " draws";
    }
}
