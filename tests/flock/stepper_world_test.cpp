// The pull back into the world's cube on the flock's arrays, on every step
// path: a body outside the cube (any coordinate past ±g_fWorldSize) gets a
// spring of −position · 0.5 added to its steering force; a body inside, or
// exactly on a face, gets nothing.
//
// The pull is the only term of a step that reads the world's size, so the
// same step of the same flock in a world too large to leave shows every other
// term unchanged: the two forces differ by the pull alone.
#include "flock/FlockStateBuild.h"
#include "flock/FlockStepper.h"
#include "flock_bits.h"
#include "flock_fixture.h"

#include <cfloat>
#include <cmath>
#include <functional>
#include <ostream>
#include <vector>

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kNoWalls = 1.0e9f;

// 16 leaf groups of 4 agents under 4 groups under the root: two whole
// batches of AVX2 lanes, four of SSE2, and leaf groups with a parent.
constexpr int32_t kAgents = 64;
constexpr int32_t kGroupSize = 4;

struct PullCase
{
    const char* pName;
    Vector3 vPosition;
    bool bOutside;
};

const float kJustPastTheFace = std::nextafter(900.0f, 1000.0f);

// Each far from the others, so that no two see each other.
const PullCase kCases[] = {
    {"past +x", Vector3(950, 100, -200), true},
    {"past -x", Vector3(-950, -300, 400), true},
    {"past +y", Vector3(200, 950, 300), true},
    {"past -y", Vector3(-100, -950, -400), true},
    {"past +z", Vector3(300, -200, 950), true},
    {"past -z", Vector3(-400, 200, -950), true},
    {"past a corner", Vector3(-1000, 1000, -1000), true},
    {"a hair past +x", Vector3(kJustPastTheFace, 0, 0), true},
    {"on three faces", Vector3(900, -900, 900), false},
    {"inside", Vector3(100, 200, -300), false},
};
constexpr size_t kCaseCount = sizeof(kCases) / sizeof(kCases[0]);

enum class Kind
{
    Agent,
    Group,
};

std::ostream& operator<<(std::ostream& out, Kind kind)
{
    return out << (kind == Kind::Agent ? "agent" : "leaf group");
}

// Case i's body: an agent of leaf group i (at a different place in each
// group's list), or leaf group i itself.
uint32_t SubjectOf(const FlockState& state, size_t nCase, Kind kind)
{
    const uint32_t nLeaf = state.LevelBegin(0) + static_cast<uint32_t>(nCase);
    if (kind == Kind::Group)
        return nLeaf;
    return state.Group(nLeaf).nFirstChild + static_cast<uint32_t>(nCase) % kGroupSize;
}

// Every body inside the cube on a grid wider than the view distance, away
// from the cases' places, then each case's body on its place.
void PlaceBodies(FlockState& state, Kind kind)
{
    for (uint32_t nBody = 0; nBody < state.BodyCount(); ++nBody)
        state.Set(FlockVector::Position, nBody,
                  Vector3(-800.0f + 60.0f * float(nBody % 27), -800.0f + 60.0f * float(nBody / 27), 600.0f));
    for (size_t i = 0; i < kCaseCount; ++i)
        state.Set(FlockVector::Position, SubjectOf(state, i, kind), kCases[i].vPosition);
}

using StepperWorld = FlockTest;

// The cases' steering forces after one step from the same flock.
std::vector<Vector3> ForcesAfterStep(StepPath path, Kind kind, float fWorldSize)
{
    WorkerPool workers(2);
    crt_srand(1);
    std::unique_ptr<FlockState> pState;
    EXPECT_EQ(BuildFlockState(kAgents, kGroupSize, workers, &pState), FlockBuildResult::Built);
    PlaceBodies(*pState, kind);
    StepParams params = CurrentStepParams(kFrame);
    params.fWorldSize = fWorldSize;
    FlockStepper stepper(*pState, workers, path);
    EXPECT_EQ(stepper.Path(), path);
    stepper.Step(params);

    std::vector<Vector3> forces;
    for (size_t i = 0; i < kCaseCount; ++i)
        forces.push_back(pState->Get(FlockVector::SteeringForce, SubjectOf(*pState, i, kind)));
    return forces;
}

TEST_F(StepperWorld, PullsABodyOutsideTheCubeBackTowardTheCentre)
{
    ASSERT_EQ(g_fWorldSize, 900.0f);
    for (StepPath path : AvailableStepPaths())
    {
        for (Kind kind : {Kind::Agent, Kind::Group})
        {
            const std::vector<Vector3> walled = ForcesAfterStep(path, kind, g_fWorldSize);
            const std::vector<Vector3> unwalled = ForcesAfterStep(path, kind, kNoWalls);
            for (size_t i = 0; i < kCaseCount; ++i)
            {
                const PullCase& c = kCases[i];
                SCOPED_TRACE(::testing::Message() << c.pName << ", " << kind << ", " << StepPathName(path));
                if (!c.bOutside)
                {
                    EXPECT_EQ(walled[i].x, unwalled[i].x);
                    EXPECT_EQ(walled[i].y, unwalled[i].y);
                    EXPECT_EQ(walled[i].z, unwalled[i].z);
                    continue;
                }
                // The spring, added to the rest of the force: exact up to the
                // rounding of that one sum.
                const Vector3 vSpring = c.vPosition * -0.5f;
                const float fTolerance = 4.0f * FLT_EPSILON * (walled[i].Length() + unwalled[i].Length());
                EXPECT_NEAR(double(walled[i].x) - double(unwalled[i].x), vSpring.x, fTolerance);
                EXPECT_NEAR(double(walled[i].y) - double(unwalled[i].y), vSpring.y, fTolerance);
                EXPECT_NEAR(double(walled[i].z) - double(unwalled[i].z), vSpring.z, fTolerance);
            }
        }
    }
}

// The bodies of the tree and of the arrays in the order of the walk.
std::vector<FlockEntity*> WalkOrder(FlockEntity* pRoot)
{
    std::vector<FlockEntity*> order;
    std::function<void(FlockEntity*)> visit = [&](FlockEntity* pEntity) {
        order.push_back(pEntity);
        if (FlockGroup* pGroup = dynamic_cast<FlockGroup*>(pEntity))
            for (FlockEntity* pChild : pGroup->m_Children)
                visit(pChild);
    };
    visit(pRoot);
    return order;
}

std::vector<uint32_t> WalkOrder(const FlockState& state)
{
    std::vector<uint32_t> order;
    std::function<void(uint32_t)> visit = [&](uint32_t nBody) {
        order.push_back(nBody);
        if (state.IsGroup(nBody))
            for (uint32_t i = 0; i < state.Group(nBody).nChildCount; ++i)
                visit(state.Group(nBody).nFirstChild + i);
    };
    visit(state.Root());
    return order;
}

// With bodies outside the cube, every path still gives the walk's bits.
TEST_F(StepperWorld, PullsAsTheWalkDoesOnEveryPath)
{
    for (StepPath path : AvailableStepPaths())
    {
        for (Kind kind : {Kind::Agent, Kind::Group})
        {
            WorkerPool workers(2);
            DestroyFlock();
            crt_srand(1);
            ASSERT_EQ(BuildFlock(kAgents, kGroupSize), FlockBuildResult::Built);
            crt_srand(1);
            std::unique_ptr<FlockState> pState;
            ASSERT_EQ(BuildFlockState(kAgents, kGroupSize, workers, &pState), FlockBuildResult::Built);
            const uint32_t nAfterBuild = crt_rand_state();
            PlaceBodies(*pState, kind);
            const std::vector<FlockEntity*> entities = WalkOrder(g_pFlockRoot);
            const std::vector<uint32_t> bodies = WalkOrder(*pState);
            ASSERT_EQ(entities.size(), bodies.size());
            for (size_t i = 0; i < entities.size(); ++i)
                entities[i]->m_vPosition = pState->Position(bodies[i]);

            FlockEntityList rootSiblings;
            g_pFlockRoot->Update(kFrame, nullptr, &rootSiblings);
            const FlockBits walked = CaptureTree(g_pFlockRoot);
            crt_srand(nAfterBuild);
            FlockStepper(*pState, workers, path).Step(CurrentStepParams(kFrame));
            EXPECT_EQ(FirstDifference(walked, CaptureState(*pState)), "none") << kind << ", " << StepPathName(path);
        }
    }
}

}  // namespace
