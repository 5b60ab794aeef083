/*
 * Checks the steering of single agents against small cases worked by hand. Flock and StayInWorld
 * leave their result in m_vSteeringForce; Integrate turns that force into a velocity, limits it,
 * and derives the heading and the new position; Update runs the whole chain for an agent with its
 * parent group and siblings. Wander targets come from the global generator, so tests read the
 * target back after the step or seed the generator before counting draws.
 */
#include "flock_fixture.h"

#include <cmath>

namespace {

using Steering = FlockTest;

// The sums are x = -78.8 + 245 - 12 = 154.2 and z = 12. Alignment is the difference of the
// headings, (-1, 0, 1), times 12.
TEST_F(Steering, FlockWorkedExample)
{
    auto pAgent = MakeAgent(Vector3(0, 0, 0), Vector3(1, 0, 0));
    auto pSibling = MakeAgent(Vector3(10, 0, 0), Vector3(0, 0, 1));
    // The list includes the agent itself, as a group's child list does, so Flock has to pass over
    // it.
    FlockEntityList siblings{pAgent.get(), pSibling.get()};

    pAgent->Flock(&siblings, 1.0f, g_fSeparationDistanceSq);

    // Separation (-78.8, 0, 0) + cohesion (245, 0, 0) + alignment (-12, 0, 12).
    ExpectVectorNear(pAgent->m_vSteeringForce, Vector3(154.2f, 0.0f, 12.0f));
}

TEST_F(Steering, FlockIgnoresSiblingsOnTheSameSpotOrOutOfView)
{
    struct Case
    {
        const char* szName;
        Vector3 vSiblingPosition;
        bool bSeen;
    };
    // A sibling on the same spot has distance zero and no direction, so using it would divide by
    // zero. View limits every term, separation included: 55 is ignored, while exactly 50 still
    // counts.
    const Case cases[] = {
        {"same spot", Vector3(0, 0, 0), false},
        {"beyond the view distance, inside separation", Vector3(55, 0, 0), false},
        {"exactly at the view distance", Vector3(50, 0, 0), true},
    };
    for (const Case& c : cases)
    {
        auto pAgent = MakeAgent(Vector3(0, 0, 0), Vector3(1, 0, 0));
        auto pSibling = MakeAgent(c.vSiblingPosition, Vector3(0, 0, 1));
        // A leftover force shows that Flock starts from zero instead of adding to what is there.
        // Forces that are to survive must therefore be added after it.
        pAgent->m_vSteeringForce = Vector3(9, 9, 9);
        FlockEntityList siblings{pAgent.get(), pSibling.get()};

        pAgent->Flock(&siblings, 1.0f, g_fSeparationDistanceSq);

        EXPECT_EQ(pAgent->m_vSteeringForce.LengthSq() > 0.0f, c.bSeen) << c.szName;
        EXPECT_TRUE(std::isfinite(pAgent->m_vSteeringForce.x)) << c.szName;
    }
}

TEST_F(Steering, StayInWorldPullsBackOnlyOutsideTheCube)
{
    struct Case
    {
        Vector3 vPosition;
        Vector3 vExpected;
    };
    // The pull is -0.5 times the whole position, not the excess over 900: 950 gives -475. Once one
    // axis is outside, the others are pulled as well, so z = 10 gives -5. Exactly 900 is still
    // inside.
    const Case cases[] = {
        {Vector3(950, 0, 0), Vector3(-475, 0, 0)},
        {Vector3(900, 0, 0), Vector3(0, 0, 0)},
        {Vector3(0, -900.5f, 10), Vector3(0, 450.25f, -5)},
    };
    for (const Case& c : cases)
    {
        auto pAgent = MakeAgent(c.vPosition, Vector3(1, 0, 0));
        pAgent->m_vSteeringForce = Vector3();
        pAgent->StayInWorld();
        ExpectVectorNear(pAgent->m_vSteeringForce, c.vExpected);
    }
}

TEST_F(Steering, SpeedLimitCutsTheVelocityAndSetsTheCruiseSpeed)
{
    // Cruising below the limit, so that only the cut can bring it to 50.
    auto pAgent = MakeAgent(Vector3(0, 0, 0), Vector3(1, 0, 0), 20.0f);
    pAgent->m_vSteeringForce = Vector3(0, 1000, 0);

    pAgent->Integrate(0.1f);

    // The velocity before the cut is (20, 0, 0) + (0, 1000, 0) * 0.1 = (20, 100, 0), about 102
    // long. Scaled to 50 it is about (9.8, 49, 0), and the position moves by this cut velocity.
    const Vector3 vCut = Vector3(20, 100, 0).Normalized() * 50.0f;
    ExpectVectorNear(pAgent->m_vVelocity, vCut);
    EXPECT_EQ(pAgent->m_fSpeed, 50.0f);
    ExpectVectorNear(pAgent->m_vHeading, Vector3(20, 100, 0).Normalized());
    ExpectVectorNear(pAgent->m_vPosition, vCut * 0.1f);
}

TEST_F(Steering, SlowVelocityKeepsTheCruiseSpeed)
{
    auto pAgent = MakeAgent(Vector3(0, 0, 0), Vector3(1, 0, 0), 30.0f);
    pAgent->m_vSteeringForce = Vector3(-100, 0, 0);
    pAgent->Integrate(0.1f);
    ExpectVectorNear(pAgent->m_vVelocity, Vector3(20, 0, 0));
    // The velocity falls from 30 to 20, but the cruise speed is not lowered with it; in contrast
    // to the cut above, slowing down leaves it alone.
    EXPECT_EQ(pAgent->m_fSpeed, 30.0f);
}

TEST_F(Steering, ZeroVelocityGivesAZeroHeadingAndTheNextStepStartsFromTheForce)
{
    auto pAgent = MakeAgent(Vector3(0, 0, 0), Vector3(1, 0, 0), 10.0f);
    pAgent->m_vSteeringForce = Vector3(-100, 0, 0);
    pAgent->Integrate(0.1f);
    EXPECT_EQ(pAgent->m_vVelocity.LengthSq(), 0.0f);
    // The force cancels the velocity exactly: 10 - 100 * 0.1 = 0. Normalizing a zero vector must
    // give zero, not NaN, which would spread into later steps.
    EXPECT_EQ(pAgent->m_vHeading.LengthSq(), 0.0f);

    pAgent->m_vSteeringForce = Vector3(0, 0, 20);
    pAgent->Integrate(0.1f);
    // With a zero heading the cruise speed of 10 contributes nothing, leaving only 20 * 0.1 = 2.
    ExpectVectorNear(pAgent->m_vVelocity, Vector3(0, 0, 2));
}

TEST_F(Steering, ZeroTimeStepKeepsThePositionButStillSteers)
{
    auto pAgent = MakeAgent(Vector3(5, 6, 7), Vector3(0, 0, 2), 10.0f);
    auto pGroup = std::unique_ptr<FlockGroup>(new FlockGroup);
    // The group sits on the agent, so it exerts no pull.
    pGroup->m_vPosition = Vector3(5, 6, 7);
    const Vector3 vOldTarget = pAgent->m_vWanderTarget;
    FlockEntityList siblings{pAgent.get()};

    pAgent->Update(0.0f, pGroup.get(), &siblings);

    ExpectVectorNear(pAgent->m_vPosition, Vector3(5, 6, 7), 0.0f);
    // The heading of length 2 enters the velocity unnormalized, 2 * 10 = 20, and is brought to
    // unit length only afterwards.
    ExpectVectorNear(pAgent->m_vVelocity, Vector3(0, 0, 20));
    ExpectVectorNear(pAgent->m_vHeading, Vector3(0, 0, 1));
    EXPECT_NE(pAgent->m_vWanderTarget.x, vOldTarget.x);
}

TEST_F(Steering, LoneAgentGetsOnlyWanderAndThePullToItsGroup)
{
    auto pAgent = MakeAgent(Vector3(10, 0, 0), Vector3(1, 0, 0));
    auto pGroup = std::unique_ptr<FlockGroup>(new FlockGroup);
    pGroup->m_vPosition = Vector3(0, 0, 0);
    FlockEntityList siblings{pAgent.get()};

    pAgent->Update(0.0f, pGroup.get(), &siblings);

    // Wander: the new target on its sphere plus the heading ten units ahead, times 10.
    const Vector3 vWander = (pAgent->m_vWanderTarget + Vector3(1, 0, 0) * 10.0f) * 10.0f;
    // The group is 10 units away, so the pull is (-50, 0, 0). With no other sibling, Flock adds
    // nothing.
    const Vector3 vToGroup = Vector3(-10, 0, 0) * 5.0f;
    ExpectVectorNear(pAgent->m_vSteeringForce, vWander + vToGroup, 1e-3f);
    EXPECT_NEAR(pAgent->m_vWanderTarget.Length(), 5.0f, 1e-5f);
}

TEST_F(Steering, NewEntityStartsAtRestWithAWanderTargetOnItsSphere)
{
    auto pAgent = std::unique_ptr<FlockAgent>(new FlockAgent);
    for (const Vector3* v :
         {&pAgent->m_vPosition, &pAgent->m_vVelocity, &pAgent->m_vHeading, &pAgent->m_vSteeringForce})
        EXPECT_EQ(v->LengthSq(), 0.0f);
    EXPECT_EQ(pAgent->m_fSpeed, 0.1f);
    EXPECT_NEAR(pAgent->m_vWanderTarget.Length(), 5.0f, 1e-5f);

    // The wander target takes two draws; the next draw follows them.
    crt_srand(3);
    crt_rand();
    crt_rand();
    const int nThird = crt_rand();
    crt_srand(3);
    auto pOther = std::unique_ptr<FlockAgent>(new FlockAgent);
    EXPECT_EQ(crt_rand(), nThird);
    // An agent is a leaf of the tree and refuses children, so pAgent stays with its unique_ptr.
    EXPECT_FALSE(pOther->AddChild(pAgent.get()));
}

}  // namespace
