/*
 * Drives single groups and small trees through Update, Flock, AddChild and Populate, and compares
 * the resulting forces, positions and child lists with values worked out by hand. Update takes a
 * parent, null for the root, and a sibling list, and leaves its result in m_vSteeringForce; a zero
 * time step keeps positions still so that the force can be checked alone. Populate puts the same
 * agents into the group's children and into g_Agents. The generator, the goal, the view distance
 * and the pools are global, which is why several tests seed, set or clear them before the call
 * under test.
 */
#include "flock/EntityPools.h"
#include "flock_fixture.h"

namespace {

using GroupTree = FlockTest;

// The heading is stored as given, not normalized. A zero heading therefore takes the heading's
// share out of the forces, which some tests use to isolate one term.
std::unique_ptr<FlockGroup> MakeGroup(Vector3 vPosition, Vector3 vHeading)
{
    std::unique_ptr<FlockGroup> pGroup(new FlockGroup);
    pGroup->m_vPosition = vPosition;
    pGroup->m_vHeading = vHeading;
    pGroup->m_fSpeed = 50.0f;
    pGroup->m_Color = D3DXCOLOR(1, 0, 1, 1);
    pGroup->m_nColorIndex = 6;
    return pGroup;
}

TEST_F(GroupTree, RootForceIsWanderPlusThePullToItsChildren)
{
    auto pRoot = MakeGroup(Vector3(0, 0, 0), Vector3(1, 0, 0));
    // A child that stays put over a zero time step: alone, heading zero.
    FlockAgent* pChild = new FlockAgent;
    pChild->m_vPosition = Vector3(30, 0, 0);
    // From here the group owns the child and deletes it with itself, so the test holds no owner
    // for it.
    pRoot->m_Children.push_back(pChild);
    FlockEntityList noSiblings;

    pRoot->Update(0.0f, nullptr, &noSiblings);

    // The wander target is read after Update because the step changes it, while the heading is the
    // one from before the step. The pull is the offset to the children's centre times 5, here
    // (150, 0, 0).
    const Vector3 vWander = (pRoot->m_vWanderTarget + Vector3(1, 0, 0) * 10.0f) * 20.0f;
    const Vector3 vToChildren = Vector3(30, 0, 0) * 5.0f;
    ExpectVectorNear(pRoot->m_vSteeringForce, vWander + vToChildren, 1e-3f);
}

TEST_F(GroupTree, SeekingTheGoalAddsAConstantForceOf1000)
{
    // Far and near goals must give the same push: only the direction counts, so a distance of 1
    // yields 1000 just as 2000 does.
    for (float fDistance : {2000.0f, 1.0f})
    {
        g_vGoal = Vector3(0, fDistance, 0);
        auto pIdle = MakeGroup(Vector3(0, 0, 0), Vector3(0, 0, 0));
        auto pSeeking = MakeGroup(Vector3(0, 0, 0), Vector3(0, 0, 0));
        // Equal wander targets and the same seed before both updates make the random wander
        // identical, so the subtraction below leaves the goal force alone.
        pSeeking->m_vWanderTarget = pIdle->m_vWanderTarget;
        FlockEntityList noSiblings;

        g_bSeekToGoal = false;
        crt_srand(5);
        pIdle->Update(0.0f, nullptr, &noSiblings);
        g_bSeekToGoal = true;
        crt_srand(5);
        pSeeking->Update(0.0f, nullptr, &noSiblings);

        const Vector3 vGoalForce = pSeeking->m_vSteeringForce - pIdle->m_vSteeringForce;
        ExpectVectorNear(vGoalForce, Vector3(0, 1000, 0), 1e-3f);
    }
}

TEST_F(GroupTree, ChildGroupIsHeldToItsParentAndWandersHarder)
{
    auto pParent = MakeGroup(Vector3(0, 0, 0), Vector3(1, 0, 0));
    auto pGroup = MakeGroup(Vector3(0, 0, 100), Vector3(1, 0, 0));
    FlockEntityList siblings{pGroup.get()};

    pGroup->Update(0.0f, pParent.get(), &siblings);

    // No children: the pull toward their centre is skipped rather than divided by zero.
    const Vector3 vWander = (pGroup->m_vWanderTarget + Vector3(1, 0, 0) * 10.0f) * 15.0f;
    // The parent is 100 units away along z and pulls with factor 5, giving -500. Wander is scaled
    // by 15 here, against 20 for the root.
    ExpectVectorNear(pGroup->m_vSteeringForce, Vector3(0, 0, -500) + vWander, 1e-3f);
    EXPECT_TRUE(std::isfinite(pGroup->m_vPosition.x));
}

TEST_F(GroupTree, GroupsSeparateWithTenTimesTheScaleAndRadius)
{
    // 100 units apart: outside an agent's separation radius, but the view
    // distance is raised so the sibling is seen, and the group radius is 600.
    g_fViewDistance = 200.0f;
    // The distance and its square are separate globals and must change together; both go back to
    // 50 and 2500 after the call.
    g_fViewDistanceSq = 40000.0f;
    auto pA = MakeGroup(Vector3(0, 0, 0), Vector3(0, 0, 0));
    auto pB = MakeGroup(Vector3(100, 0, 0), Vector3(0, 0, 0));
    FlockEntityList siblings{pA.get(), pB.get()};

    // The 0.1 in the separation is the scale over the distance, 10 / 100. An agent with scale 1 at
    // distance 10 gets the same -78.8.
    pA->Flock(&siblings, 10.0f, 600.0f * 600.0f);
    g_fViewDistance = 50.0f;
    g_fViewDistanceSq = 2500.0f;

    // Separation (-0.1, 0, 0) * 788, cohesion (1, 0, 0) * 50 * 5.
    ExpectVectorNear(pA->m_vSteeringForce, Vector3(-78.8f + 250.0f, 0, 0), 1e-3f);
}

TEST_F(GroupTree, AddChildRefusesAFullGroup)
{
    auto pGroup = MakeGroup(Vector3(), Vector3());
    std::vector<std::unique_ptr<FlockAgent>> agents;
    for (int i = 0; i < 11; ++i)
        agents.emplace_back(new FlockAgent);
    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE(pGroup->AddChild(agents[i].get()));
    EXPECT_FALSE(pGroup->AddChild(agents[10].get()));
    // The refused agent must not have displaced anything: the tenth is still the last child.
    ASSERT_EQ(pGroup->m_Children.size(), 10u);
    EXPECT_EQ(pGroup->m_Children.back(), agents[9].get());
    // The group owns what it accepted.
    for (int i = 0; i < 10; ++i)
        agents[i].release();
}

TEST_F(GroupTree, PopulatePlacesAgentsNearTheGroupAndMovesItToTheirCentre)
{
    auto pGroup = MakeGroup(Vector3(100, 200, 300), Vector3(0.5f, 0, -1));
    g_Agents.clear();

    ASSERT_TRUE(pGroup->Populate(10));

    ASSERT_EQ(pGroup->m_Children.size(), 10u);
    ASSERT_EQ(g_Agents.size(), 10u);
    Vector3 vSum;
    for (size_t i = 0; i < 10; ++i)
    {
        const FlockAgent* pAgent = g_Agents[i];
        EXPECT_EQ(pGroup->m_Children[i], pAgent);
        const Vector3 o = pAgent->m_vPosition - Vector3(100, 200, 300);
        // Offsets are whole numbers from 0 to 4 in x and z and tenths from 0 to 0.9 in y. The
        // small margin covers the rounding of sums such as 200.9 - 200.
        EXPECT_TRUE(o.x >= 0 && o.x <= 4 && o.y >= 0 && o.y <= 0.9f + 1e-4f && o.z >= 0 && o.z <= 4) << i;
        EXPECT_EQ(o.x, std::floor(o.x));
        ExpectVectorNear(pAgent->m_vHeading, Vector3(0.5f, 0, -1), 0.0f);
        EXPECT_EQ(pAgent->m_fSpeed, 50.0f);
        // Velocity is the unnormalized heading times the speed: (0.5, 0, -1) * 50.
        ExpectVectorNear(pAgent->m_vVelocity, Vector3(25, 0, -50), 0.0f);
        EXPECT_EQ(pAgent->m_nColorIndex, 6);
        EXPECT_EQ(pAgent->m_Color.b, 1.0f);
        vSum = vSum + pAgent->m_vPosition;
    }
    ExpectVectorNear(pGroup->m_vPosition, vSum * 0.1f, 1e-3f);
    // Asking for no agents counts as success and adds nothing.
    EXPECT_TRUE(pGroup->Populate(0));
    EXPECT_EQ(g_Agents.size(), 10u);
}

TEST_F(GroupTree, PopulateDrawsTheOffsetZThenYThenX)
{
    auto pGroup = MakeGroup(Vector3(0, 0, 0), Vector3());
    // Seeded after MakeGroup, so that draws made while constructing the group do not shift the
    // sequence.
    crt_srand(11);
    crt_rand();
    crt_rand();  // the agent's wander target
    // Declarators are evaluated left to right, so nZ gets the third draw and nX the fifth. Draws
    // of 7 for x and 13 for y would give offsets 2 and 0.3.
    const int nZ = crt_rand(), nY = crt_rand(), nX = crt_rand();
    crt_srand(11);
    g_Agents.clear();
    ASSERT_TRUE(pGroup->Populate(1));
    ExpectVectorNear(g_Agents[0]->m_vPosition, Vector3(float(nX % 5), float(nY % 10) * 0.1f, float(nZ % 5)), 0.0f);
}

TEST_F(GroupTree, UpdateGoesInOrderAndLaterSiblingsSeeEarlierOnesMoved)
{
    auto pGroup = MakeGroup(Vector3(0, 0, 0), Vector3(1, 0, 0));
    g_Agents.clear();
    ASSERT_TRUE(pGroup->Populate(3));
    FlockEntityList noSiblings;
    const Vector3 vBefore = g_Agents[2]->m_vPosition;

    pGroup->Update(1.0f / 60.0f, nullptr, &noSiblings);

    for (const FlockAgent* pAgent : g_Agents)
        EXPECT_NEAR(pAgent->m_vHeading.Length(), 1.0f, 1e-5f);
    EXPECT_NE(g_Agents[2]->m_vPosition.x, vBefore.x);
}

TEST_F(GroupTree, DeletingATreeReturnsEveryElementToItsPool)
{
    auto pRoot = MakeGroup(Vector3(), Vector3());
    FlockGroup* pLeaf = new FlockGroup;
    pRoot->m_Children.push_back(pLeaf);
    ASSERT_TRUE(pLeaf->Populate(3));
    // Plain addresses are kept because they are only compared after the objects are gone.
    void* pLeafAddress = pLeaf;
    void* pLastAgent = g_Agents.back();
    void* pRootAddress = pRoot.get();

    pRoot.reset();

    // Releases go to the front of each free list: the root, deleted last, comes
    // out of the group pool first, then the leaf; the agents come back too.
    EXPECT_EQ(g_GroupPool.Allocate(1), pRootAddress);
    EXPECT_EQ(g_GroupPool.Allocate(1), pLeafAddress);
    EXPECT_EQ(g_AgentPool.Allocate(1), pLastAgent);
    // The elements were taken raw, without constructing objects, so they go back with Release
    // rather than delete.
    g_GroupPool.Release(pRootAddress, 1);
    g_GroupPool.Release(pLeafAddress, 1);
    g_AgentPool.Release(pLastAgent, 1);
    g_Agents.clear();
}

}  // namespace
