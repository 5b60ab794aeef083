// How the frame draws each agent: the top of the mesh's bounding sphere carried
// through the real projection and viewport lies under two pixels from its
// centre exactly when the test calls the agent a point, under eight exactly
// when it calls it the small mesh, the lines move with the
// viewport's height and the projection's field of view, and an agent is unseen
// exactly when its sphere lies wholly beyond an edge of the view.
#include "case_name.h"
#include "render/FarAgents.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr float kMeshRadius = 3.0f;
// Where the lines lie, written out rather than read from the code's constants: a
// change of a line is a change of the pictures and must show here.
constexpr float kLinePixels = 2.0f;
constexpr float kSmallLinePixels = 8.0f;
constexpr float kPi = 3.14159265f;

struct FarAgentCase
{
    const char* szName;
    float fFieldOfView;
    UINT nHeight;
};

const FarAgentCase kCases[] = {
    {"StartWindow", kPi / 4.0f, 768},        {"ResizedSmaller", kPi / 4.0f, 384},  {"ResizedTaller", kPi / 4.0f, 1200},
    {"NarrowerProjection", kPi / 8.0f, 768}, {"WiderProjection", kPi / 2.0f, 768},
};

void PrintTo(const FarAgentCase& farCase, std::ostream* pStream)
{
    *pStream << farCase.szName;
}

class FarAgent : public testing::TestWithParam<FarAgentCase>
{
protected:
    void SetUp() override
    {
        const D3DXVECTOR3 vEye(100.0f, -40.0f, 250.0f), vAt(-300.0f, 20.0f, 900.0f), vUp(0.0f, 1.0f, 0.0f);
        D3DXMatrixLookAtLH(&m_mView, &vEye, &vAt, &vUp);
        D3DXMatrixPerspectiveFovLH(&m_mProj, GetParam().fFieldOfView, 4.0f / 3.0f, 1.0f, 100000.0f);
        m_vEye = vEye;
        D3DXVECTOR3 vForward = vAt - vEye;
        D3DXVec3Normalize(&m_vForward, &vForward);
        m_vScreenUp = D3DXVECTOR3(m_mView._12, m_mView._22, m_mView._32);
        m_vScreenRight = D3DXVECTOR3(m_mView._11, m_mView._21, m_mView._31);
    }

    // Pixels between the centre of a sphere of kMeshRadius at fDistance along
    // the view and its top, through the whole view-projection and viewport.
    float ProjectedRadius(float fDistance) const
    {
        const D3DXVECTOR3 vCentre = m_vEye + m_vForward * fDistance;
        const D3DXVECTOR3 vTop = vCentre + m_vScreenUp * kMeshRadius;
        const D3DXMATRIX mViewProj = m_mView * m_mProj;
        D3DXVECTOR3 vCentreClip, vTopClip;
        D3DXVec3TransformCoord(&vCentreClip, &vCentre, &mViewProj);
        D3DXVec3TransformCoord(&vTopClip, &vTop, &mViewProj);
        return (vTopClip.y - vCentreClip.y) * 0.5f * static_cast<float>(GetParam().nHeight);
    }

    // The distance along the view at which the sphere's top lies fPixels from
    // its centre, by bisection on the real projection.
    float DistanceAtPixels(float fPixels) const
    {
        float fNear = 1.0f, fFar = 1.0e5f;
        for (int i = 0; i < 60; ++i)
        {
            const float fMiddle = 0.5f * (fNear + fFar);
            (ProjectedRadius(fMiddle) > fPixels ? fNear : fFar) = fMiddle;
        }
        return 0.5f * (fNear + fFar);
    }

    D3DXMATRIX m_mView, m_mProj;
    D3DXVECTOR3 m_vEye, m_vForward, m_vScreenUp, m_vScreenRight;
};

TEST_P(FarAgent, PointExactlyBelowTheThresholdOnScreen)
{
    const AgentLookTest test = MakeAgentLookTest(m_mView, m_mProj, GetParam().nHeight, kMeshRadius, true);
    const float fThreshold = DistanceAtPixels(kLinePixels);
    EXPECT_EQ(LookOf(test, m_vEye + m_vForward * (fThreshold * 0.99f)), AgentLook::SmallMesh) << "just inside the line";
    EXPECT_EQ(LookOf(test, m_vEye + m_vForward * (fThreshold * 1.01f)), AgentLook::Point) << "just beyond it";
    // Off the view's axis the depth, not the distance, decides, as the
    // projection does.
    const D3DXVECTOR3 vAside = m_vEye + m_vForward * (fThreshold * 0.99f) + m_vScreenUp * (0.09f * fThreshold);
    EXPECT_EQ(LookOf(test, vAside), AgentLook::SmallMesh);
    EXPECT_EQ(LookOf(test, m_vEye - m_vForward * (fThreshold * 2.0f)), AgentLook::Unseen) << "behind the eye";
}

TEST_P(FarAgent, SmallMeshExactlyBetweenThePointsLineAndTheSmallLine)
{
    const AgentLookTest points = MakeAgentLookTest(m_mView, m_mProj, GetParam().nHeight, kMeshRadius, true);
    const AgentLookTest meshes = MakeAgentLookTest(m_mView, m_mProj, GetParam().nHeight, kMeshRadius, false);
    const float fSmallLine = DistanceAtPixels(kSmallLinePixels);
    struct Case
    {
        const char* szName;
        float fDistance;
        AgentLook points;
    };
    const Case cases[] = {
        {"just inside the small line", fSmallLine * 0.99f, AgentLook::Mesh},
        {"just beyond it", fSmallLine * 1.01f, AgentLook::SmallMesh},
        {"9 pixels", DistanceAtPixels(9.0f), AgentLook::Mesh},
        {"5 pixels", DistanceAtPixels(5.0f), AgentLook::SmallMesh},
        {"3 pixels", DistanceAtPixels(3.0f), AgentLook::SmallMesh},
        {"1 pixel", DistanceAtPixels(1.0f), AgentLook::Point},
    };
    for (const Case& c : cases)
    {
        const D3DXVECTOR3 vPosition = m_vEye + m_vForward * c.fDistance;
        EXPECT_EQ(LookOf(points, vPosition), c.points) << c.szName;
        EXPECT_EQ(LookOf(meshes, vPosition), AgentLook::Mesh) << c.szName << ", every agent a mesh";
    }
}

// At each edge of the view, a sphere whose centre lies beyond the edge's plane
// by a little more than its radius is unseen, and by a little less it is not:
// a sliver of it still shows.
TEST_P(FarAgent, UnseenExactlyWhenWhollyBeyondAnEdge)
{
    const AgentLookTest test = MakeAgentLookTest(m_mView, m_mProj, GetParam().nHeight, kMeshRadius, true);
    const float fTanHalfHeight = 1.0f / m_mProj._22;
    const float fTanHalfWidth = 1.0f / m_mProj._11;
    struct Edge
    {
        const char* szName;
        D3DXVECTOR3 vOutward;  // along the screen, away from the view's middle
        float fTanHalfAngle;
    };
    const Edge edges[] = {
        {"left", -m_vScreenRight, fTanHalfWidth},
        {"right", m_vScreenRight, fTanHalfWidth},
        {"bottom", -m_vScreenUp, fTanHalfHeight},
        {"top", m_vScreenUp, fTanHalfHeight},
    };
    for (const float fDepth : {50.0f, 3000.0f})
    {
        for (const Edge& edge : edges)
        {
            const D3DXVECTOR3 vOnEdge = m_vEye + m_vForward * fDepth + edge.vOutward * (fDepth * edge.fTanHalfAngle);
            // Moving s along the screen moves s * cos(half angle) off the plane.
            const float fAlongPerOff = std::sqrt(1.0f + edge.fTanHalfAngle * edge.fTanHalfAngle);
            const D3DXVECTOR3 vJustOut = vOnEdge + edge.vOutward * (1.01f * kMeshRadius * fAlongPerOff);
            const D3DXVECTOR3 vJustIn = vOnEdge + edge.vOutward * (0.99f * kMeshRadius * fAlongPerOff);
            EXPECT_EQ(LookOf(test, vJustOut), AgentLook::Unseen) << edge.szName << " at depth " << fDepth;
            EXPECT_NE(LookOf(test, vJustIn), AgentLook::Unseen) << edge.szName << " at depth " << fDepth;
        }
    }
}

TEST_P(FarAgent, EveryAgentAMeshWhileMeshesAreAsked)
{
    const AgentLookTest test = MakeAgentLookTest(m_mView, m_mProj, GetParam().nHeight, kMeshRadius, false);
    EXPECT_EQ(LookOf(test, m_vEye + m_vForward * 9.0e4f), AgentLook::Mesh);
    EXPECT_EQ(LookOf(test, m_vEye - m_vForward * 10.0f), AgentLook::Mesh) << "behind the eye";
}

INSTANTIATE_TEST_SUITE_P(, FarAgent, testing::ValuesIn(kCases), CaseName());

}  // namespace
