// The flock's arrays against the tree of objects they stand in for: built from
// the same generator state, and after the same steps of the array stepper and
// of the root's recursive Update, every body must hold the same bits and the
// calling thread's generator the same state, whatever the tree, the time step,
// the tunables between steps, the instruction set and the number of workers.
#include "flock/FlockStateBuild.h"
#include "flock/FlockStepper.h"
#include "flock_bits.h"
#include "flock_fixture.h"

#include <array>
#include <ostream>
#include <string>

namespace {

constexpr int kSteps = 5;
constexpr float kFrame = 1.0f / 60.0f;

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

void RestoreTunables()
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

    // The tree of objects of the case, built and walked kSteps times.
    FlockBits Walk()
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
            g_pFlockRoot->Update(c.fElapsedTime, nullptr, &rootSiblings);
        }
        const FlockBits walked = CaptureTree(g_pFlockRoot);
        DestroyFlock();
        return walked;
    }

    // The arrays of the case, built and stepped kSteps times on the path.
    FlockBits StepArrays(StepPath path, WorkerPool& workers)
    {
        const StepCase& c = GetParam();
        RestoreTunables();
        crt_srand(1);
        std::unique_ptr<FlockState> pState;
        EXPECT_EQ(BuildFlockState(c.nAgents, c.nGroupSize, workers, &pState), FlockBuildResult::Built);
        g_bSeekToGoal = c.bSeekToGoal;
        FlockStepper stepper(*pState, workers, path);
        EXPECT_EQ(stepper.Path(), path);
        for (int nStep = 0; nStep < kSteps; ++nStep)
        {
            if (c.bMoveSliders)
                MoveSliders(nStep);
            stepper.Step(CurrentStepParams(c.fElapsedTime));
        }
        return CaptureState(*pState);
    }
};

TEST_P(Stepper, LeavesTheSameBitsAsTheWalkOnEveryPath)
{
    const FlockBits walked = Walk();
    for (int nWorkers : {1, 2, 3, 0})
    {
        WorkerPool workers(nWorkers);
        for (StepPath path : AvailableStepPaths())
        {
            const FlockBits stepped = StepArrays(path, workers);
            EXPECT_EQ(FirstDifference(walked, stepped), "none")
                << StepPathName(path) << " on " << workers.WorkerCount() << " workers";
            EXPECT_EQ(stepped.nGeneratorState, walked.nGeneratorState)
                << StepPathName(path) << " on " << workers.WorkerCount() << " workers";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    , Stepper,
    ::testing::Values(StepCase{1, 10, kFrame, false, false}, StepCase{5, 10, kFrame, true, false},
                      StepCase{20, 10, kFrame, false, true}, StepCase{100, 3, 0.0f, true, true},
                      StepCase{37, 4, 0.25f, false, true}, StepCase{37, 4, kFrame, true, false},
                      StepCase{1000, 2, 0.25f, true, true}, StepCase{1000, 2, kFrame, false, false},
                      StepCase{1001, 70, kFrame, false, true}, StepCase{9999, 64, kFrame, true, false},
                      StepCase{100000, 10, kFrame, true, true}, StepCase{100000, 10, 0.0f, false, false},
                      StepCase{100000, 10, 0.25f, true, false}),
    [](const ::testing::TestParamInfo<StepCase>& info) { return CaseName(info.param); });

}  // namespace

namespace {

struct VisitRecord
{
    const FlockState* pState;
    std::vector<int> visits;
    std::vector<Vector3> positions;  // what each agent held when it was told of
};

void RecordVisit(void* pContext, size_t nBegin, size_t nEnd)
{
    VisitRecord& record = *static_cast<VisitRecord*>(pContext);
    for (size_t i = nBegin; i < nEnd; ++i)
    {
        ++record.visits[i];
        record.positions[i] = record.pState->Position(static_cast<uint32_t>(i));
    }
}

using VisitingStepper = FlockTest;

TEST_F(VisitingStepper, TellsOfEveryAgentOnceAfterItsStep)
{
    for (auto [nAgents, nGroupSize] : {std::pair{37, 4}, std::pair{100003, 10}, std::pair{5000, 100}})
    {
        WorkerPool workers(3);
        std::unique_ptr<FlockState> pState;
        ASSERT_EQ(BuildFlockState(nAgents, nGroupSize, workers, &pState), FlockBuildResult::Built);
        for (StepPath path : AvailableStepPaths())
        {
            FlockStepper stepper(*pState, workers, path);
            VisitRecord record{pState.get(), std::vector<int>(size_t(nAgents)), std::vector<Vector3>(size_t(nAgents))};

            stepper.Step(CurrentStepParams(kFrame), AgentRangeVisitor{RecordVisit, &record});

            for (size_t i = 0; i < size_t(nAgents); ++i)
            {
                ASSERT_EQ(record.visits[i], 1) << "agent " << i << " of " << nAgents << ", " << StepPathName(path);
                using Bits = std::array<uint32_t, 3>;
                ASSERT_EQ(std::bit_cast<Bits>(record.positions[i]),
                          std::bit_cast<Bits>(pState->Position(static_cast<uint32_t>(i))))
                    << "agent " << i << " of " << nAgents << " was told of before it moved, " << StepPathName(path);
            }
        }
    }
}

// The Max Speed slider lowered under every body's cruise speed: the step cuts
// each velocity that passes the limit to it and leaves that body cruising at the
// limit from then on; a body left below it keeps its cruise speed.
TEST_F(VisitingStepper, AVelocityCutToTheLimitMakesTheLimitTheCruiseSpeed)
{
    constexpr float kCruise = 50.0f;
    constexpr float kLimit = 5.0f;
    // Leaf groups of four, both whole batches of lanes and the scalar rest.
    WorkerPool workers(2);
    std::unique_ptr<FlockState> pState;
    ASSERT_EQ(BuildFlockState(37, 4, workers, &pState), FlockBuildResult::Built);
    StepParams params = CurrentStepParams(kFrame);
    params.fMaxSpeed = kLimit;
    params.fMaxSpeedSq = kLimit * kLimit;
    for (StepPath path : AvailableStepPaths())
    {
        for (uint32_t nBody = 0; nBody < pState->BodyCount(); ++nBody)
            pState->Field(kSpeed)[nBody] = kCruise;
        FlockStepper(*pState, workers, path).Step(params);

        uint32_t nCut = 0;
        for (uint32_t nBody = 0; nBody < pState->BodyCount(); ++nBody)
        {
            const float fVelocity = pState->Get(FlockVector::Velocity, nBody).Length();
            const bool bCut = fVelocity > kLimit * 0.999f;
            nCut += bCut;
            ASSERT_LE(fVelocity, kLimit * 1.001f) << "body " << nBody << ", " << StepPathName(path);
            ASSERT_EQ(pState->Field(kSpeed)[nBody], bCut ? kLimit : kCruise)
                << "body " << nBody << (pState->IsGroup(nBody) ? " (a group)" : "") << ", velocity " << fVelocity
                << ", " << StepPathName(path);
        }
        EXPECT_GT(nCut, pState->BodyCount() / 2) << StepPathName(path);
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
