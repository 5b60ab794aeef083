// Which agents the frame draws as points: the top of the mesh's bounding sphere
// carried through the real projection and viewport lies under kFarAgentPixels
// from its centre exactly when the test calls the agent far, and the line moves
// with the viewport's height and the projection's field of view.
#include "render/FarAgents.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr float kMeshRadius = 3.0f;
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

    D3DXMATRIX m_mView, m_mProj;
    D3DXVECTOR3 m_vEye, m_vForward, m_vScreenUp;
};

TEST_P(FarAgent, FarExactlyBelowTheThresholdOnScreen)
{
    const FarAgentTest test = MakeFarAgentTest(m_mView, m_mProj, GetParam().nHeight, kMeshRadius, true);
    // Where the sphere's top lies kFarAgentPixels from its centre, by bisection
    // on the real projection.
    float fNear = 1.0f, fFar = 1.0e5f;
    for (int i = 0; i < 60; ++i)
    {
        const float fMiddle = 0.5f * (fNear + fFar);
        (ProjectedRadius(fMiddle) > kFarAgentPixels ? fNear : fFar) = fMiddle;
    }
    const float fThreshold = 0.5f * (fNear + fFar);
    EXPECT_FALSE(IsFarAgent(test, m_vEye + m_vForward * (fThreshold * 0.99f))) << "a mesh just inside the line";
    EXPECT_TRUE(IsFarAgent(test, m_vEye + m_vForward * (fThreshold * 1.01f))) << "a point just beyond it";
    // Off the view's axis the depth, not the distance, decides, as the
    // projection does.
    const D3DXVECTOR3 vAside = m_vEye + m_vForward * (fThreshold * 0.99f) + m_vScreenUp * (0.3f * fThreshold);
    EXPECT_FALSE(IsFarAgent(test, vAside));
    EXPECT_FALSE(IsFarAgent(test, m_vEye - m_vForward * (fThreshold * 2.0f))) << "behind the eye";
}

TEST_P(FarAgent, NoneFarWhileMeshesAreAsked)
{
    const FarAgentTest test = MakeFarAgentTest(m_mView, m_mProj, GetParam().nHeight, kMeshRadius, false);
    EXPECT_FALSE(IsFarAgent(test, m_vEye + m_vForward * 9.0e4f));
}

INSTANTIATE_TEST_SUITE_P(, FarAgent, testing::ValuesIn(kCases), [](const testing::TestParamInfo<FarAgentCase>& info) {
    return std::string(info.param.szName);
});

}  // namespace
