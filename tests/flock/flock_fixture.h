// Agents and groups built by hand, with the steering parameters at their
// defaults and the flock globals empty before and after every test.
#pragma once

#include "flock/FlockAgent.h"
#include "flock/FlockBuild.h"
#include "flock/FlockGroup.h"
#include "flock/SteeringParams.h"
#include "foundation/DebugDraw.h"
#include "platform/win32/crt_random.h"

#include <gtest/gtest.h>

#include <memory>

class FlockTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        crt_srand(1);
        g_bSeekToGoal = false;
        g_nGroupSize = 10;
    }

    void TearDown() override
    {
        DestroyFlock();
        g_bSeekToGoal = false;
    }

    static std::unique_ptr<FlockAgent> MakeAgent(Vector3 vPosition, Vector3 vHeading, float fSpeed = 50.0f)
    {
        std::unique_ptr<FlockAgent> pAgent(new FlockAgent);
        pAgent->m_vPosition = vPosition;
        pAgent->m_vHeading = vHeading;
        pAgent->m_fSpeed = fSpeed;
        return pAgent;
    }

    DebugDraw m_DebugDraw;
};

inline void ExpectVectorNear(const Vector3& actual, const Vector3& expected, float fTolerance = 1e-4f)
{
    EXPECT_NEAR(actual.x, expected.x, fTolerance);
    EXPECT_NEAR(actual.y, expected.y, fTolerance);
    EXPECT_NEAR(actual.z, expected.z, fTolerance);
}
