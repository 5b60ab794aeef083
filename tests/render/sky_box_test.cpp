// The star sky's one triangle: it writes every pixel exactly when it says it
// covers the view, which it does wherever the eye is (past the free camera's
// box the cube grows to hold it), and leaves the depth the cube's own faces
// would.
#include "gl_device_fixture.h"
#include "render/SkyBox.h"

namespace {

constexpr D3DCOLOR kClearColour = 0xFF00FF00u;

D3DXMATRIX LookAt(const D3DXVECTOR3& vEye, const D3DXVECTOR3& vAt)
{
    const D3DXVECTOR3 vUp(0.0f, 1.0f, 0.0f);
    D3DXMATRIX mView;
    D3DXMatrixLookAtLH(&mView, &vEye, &vAt, &vUp);
    return mView;
}

class SkyBoxDraw : public GLDeviceTest
{
protected:
    void SetUp() override
    {
        GLDeviceTest::SetUp();
        ASSERT_EQ(m_Sky.LoadCubeMap(m_pDevice, DataPath("Textures/biggerStars.dds").c_str()), S_OK);
        ASSERT_EQ(m_Sky.Create(m_pDevice), S_OK);
    }

    void TearDown() override
    {
        m_Sky.OnLostDevice();
        GLDeviceTest::TearDown();
    }

    void DrawSky(const D3DXMATRIX& mView)
    {
        ClearTo(kClearColour);
        ASSERT_EQ(m_pDevice->BeginScene(), S_OK);
        m_Sky.Render(m_pDevice, &mView);
        m_pDevice->EndScene();
    }

    // A square over the whole viewport at window depth fDepth, in one colour.
    void DrawSquareAtDepth(float fDepth, D3DCOLOR colour)
    {
        struct Vertex
        {
            float x, y, z, rhw;
            D3DCOLOR colour;
        };
        const float s = static_cast<float>(kSize);
        const Vertex square[4] = {
            {0, 0, fDepth, 1, colour}, {s, 0, fDepth, 1, colour}, {0, s, fDepth, 1, colour}, {s, s, fDepth, 1, colour}};
        ASSERT_EQ(m_pDevice->BeginScene(), S_OK);
        m_pDevice->SetTexture(0, nullptr);
        m_pDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        m_pDevice->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE);
        m_pDevice->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, square, sizeof(Vertex));
        m_pDevice->EndScene();
    }

    SkyBox m_Sky;
};

TEST_F(SkyBoxDraw, WritesEveryPixelWhereverItSaysItCoversTheView)
{
    struct Case
    {
        const char* szName;
        D3DXVECTOR3 vEye, vAt;
        bool bCovers;
    };
    const Case cases[] = {
        {"centre, toward a corner", {0, 0, 0}, {1.0f, 0.75f, 1.0f}, true},
        {"the program's start eye", {910, 900, -900}, {0, 0, 0}, true},
        {"near a corner, toward it", {990, 990, -990}, {1000, 1000, -1000}, true},
        {"just farther than the near plane from a face", {999.85f, 0, 0}, {2000, 0, 0}, true},
        // Past the free camera's box the cube grows to hold the eye.
        {"nearer a face than the near plane", {999.95f, 0, 0}, {2000, 0, 0}, true},
        {"far out, toward the origin", {3000, 0, 0}, {0, 0, 0}, true},
        {"far out, away from the origin", {3000, 0, 0}, {4000, 0, 0}, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.szName);
        const D3DXMATRIX mView = LookAt(c.vEye, c.vAt);
        EXPECT_EQ(SkyBox::CoversView(mView), c.bCovers);
        DrawSky(mView);
        const size_t nClear = kSize * kSize - Read().CountNot(kClearColour);
        EXPECT_EQ(nClear == 0u, c.bCovers);
    }
}

TEST_F(SkyBoxDraw, LeavesTheDepthOfTheCubesFaceSoOnlyWhatIsNearerShows)
{
    // From the centre toward +z every pixel sees the face at z = 1000; from
    // 3000 out on x, past the free camera's box, toward +x the face of the cube
    // grown to hold the eye, 1000 x 3000 / 975 out. What the sky's own
    // projection (its far plane grown alike) puts in front of it shows, behind
    // it not (a few steps of the 16-bit depth either side).
    struct Case
    {
        D3DXVECTOR3 vEye, vAt;
        float fGrowth;
        float fViewDepth;
        bool bShows;
    };
    const float fGrowth = 3000.0f / 975.0f;
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 1}, 1.0f, 700.0f, true},
        {{0, 0, 0}, {0, 0, 1}, 1.0f, 1500.0f, false},
        {{3000, 0, 0}, {4000, 0, 0}, fGrowth, 1000.0f * fGrowth - 3000.0f - 30.0f, true},
        {{3000, 0, 0}, {4000, 0, 0}, fGrowth, 1000.0f * fGrowth - 3000.0f + 30.0f, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.fViewDepth);
        D3DXMATRIX mProjection;
        D3DXMatrixPerspectiveFovLH(&mProjection, 1.57079633f, 1.0f, SkyBox::kNearPlane, SkyBox::kFarPlane * c.fGrowth);
        const D3DXVECTOR4 vClip(0.0f, 0.0f, c.fViewDepth * mProjection._33 + mProjection._43, c.fViewDepth);
        DrawSky(LookAt(c.vEye, c.vAt));
        DrawSquareAtDepth(vClip.z / vClip.w, 0xFFFF0000u);
        const Rgba centre = Pixel(kSize / 2, kSize / 2);
        EXPECT_EQ(centre == Rgba({0xFF, 0x00, 0x00, 0xFF}), c.bShows);
    }
}

}  // namespace
