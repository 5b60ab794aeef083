// Clears, the default depth test and culling, seen in the pixels they leave.
#include "gl_device_fixture.h"

namespace {
// The member order and sizes must match kColouredFVF, position first and then the packed colour,
// because the device reads the vertices as raw bytes with this struct's size as stride.
struct ColouredVertex
{
    float x, y, z;
    D3DCOLOR colour;
};

constexpr DWORD kColouredFVF = D3DFVF_XYZ | D3DFVF_DIFFUSE;

// A quad over the whole viewport at depth z (transforms are the identity, so
// positions are clip coordinates), its triangles clockwise or counter-clockwise
// on screen.
HRESULT DrawQuad(IDirect3DDevice9* pDevice, float z, D3DCOLOR colour, bool bClockwise)
{
    // With y pointing up, bottom left, top left, top right runs clockwise on screen. The other
    // array swaps the last two corners of each triangle, so it covers the same pixels and differs
    // only in winding.
    const ColouredVertex bl{-1, -1, z, colour}, tl{-1, 1, z, colour}, tr{1, 1, z, colour}, br{1, -1, z, colour};
    const ColouredVertex clockwise[6] = {bl, tl, tr, bl, tr, br};
    const ColouredVertex counterClockwise[6] = {bl, tr, tl, bl, br, tr};
    pDevice->SetFVF(kColouredFVF);
    // Only the draw's own result is returned, which lets a test see the refusal of a draw outside
    // a scene.
    return pDevice->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, bClockwise ? clockwise : counterClockwise,
                                    sizeof(ColouredVertex));
}
}  // namespace

class D3D9Draw : public GLDeviceTest
{
};

TEST_F(D3D9Draw, ClearFillsTheBackBufferWithTheArgbColour)
{
    for (const D3DCOLOR colour : {0x8C004040u, 0xFF102030u, 0x00FFFFFFu})
    {
        ASSERT_EQ(m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, colour, 1.0f, 0), S_OK);
        ExpectColour(Pixel(0, 0), colour);
        ExpectColour(Pixel(kSize - 1, kSize - 1), colour);
    }
}

TEST_F(D3D9Draw, ClearOfABufferTheDeviceLacksFails)
{
    EXPECT_EQ(m_pDevice->Clear(0, nullptr, D3DCLEAR_STENCIL, 0, 1.0f, 0), D3DERR_INVALIDCALL);
}

TEST_F(D3D9Draw, DefaultDepthTestPassesEqualDepthAndRejectsFartherDepth)
{
    struct Case
    {
        float fSecondZ;
        D3DCOLOR expected;
    };
    // The first quad is red at depth 0.5 and the second green. Green at 0.4 is nearer and replaces
    // it; at 0.6 it fails the test and red stays.
    const Case cases[] = {
        {0.5f, 0xFF00FF00u},  // LESSEQUAL: the same depth passes
        {0.4f, 0xFF00FF00u},
        {0.6f, 0xFFFF0000u},
    };
    for (const Case& c : cases)
    {
        m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
        ASSERT_EQ(m_pDevice->BeginScene(), S_OK);
        ASSERT_EQ(DrawQuad(m_pDevice, 0.5f, 0xFFFF0000u, true), S_OK);
        ASSERT_EQ(DrawQuad(m_pDevice, c.fSecondZ, 0xFF00FF00u, true), S_OK);
        m_pDevice->EndScene();
        SCOPED_TRACE(c.fSecondZ);
        ExpectColour(Pixel(kSize / 2, kSize / 2), c.expected);
    }
}

TEST_F(D3D9Draw, CullModeRemovesTrianglesByTheirWindingOnScreen)
{
    struct Case
    {
        DWORD dwCullMode;  // 0: the default state
        bool bClockwise;
        bool bDrawn;
    };
    // The default state culls counter-clockwise triangles, D3DCULL_CW the clockwise ones. The
    // order matters: a render state set by one case stays on the device for the next, so the cases
    // that rely on the default must come before those that set a mode.
    const Case cases[] = {
        {0, true, true},           {0, false, false},           {D3DCULL_CW, true, false},
        {D3DCULL_CW, false, true}, {D3DCULL_NONE, false, true},
    };
    for (const Case& c : cases)
    {
        if (c.dwCullMode != 0)
        {
            m_pDevice->SetRenderState(D3DRS_CULLMODE, c.dwCullMode);
        }
        m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
        m_pDevice->BeginScene();
        DrawQuad(m_pDevice, 0.5f, 0xFFFFFFFFu, c.bClockwise);
        m_pDevice->EndScene();
        SCOPED_TRACE(testing::Message() << "cull " << c.dwCullMode << (c.bClockwise ? " clockwise" : " ccw"));
        ExpectColour(Pixel(kSize / 2, kSize / 2), c.bDrawn ? 0xFFFFFFFFu : 0xFF000000u);
    }
}

TEST_F(D3D9Draw, ClipSpaceDepthRunsFromZeroToOne)
{
    // Depth -0.25 lies outside Direct3D's clip range of 0 to 1 but inside OpenGL's default of -1
    // to 1, so it would be drawn if the depth range were not converted. The value 0.99 stays just
    // under the cleared depth of 1.0.
    for (const float fZ : {-0.25f, 0.0f, 0.99f, 1.25f})
    {
        m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
        m_pDevice->BeginScene();
        DrawQuad(m_pDevice, fZ, 0xFFFFFFFFu, true);
        m_pDevice->EndScene();
        SCOPED_TRACE(fZ);
        ExpectColour(Pixel(kSize / 2, kSize / 2), fZ >= 0.0f && fZ <= 1.0f ? 0xFFFFFFFFu : 0xFF000000u);
    }
}

TEST_F(D3D9Draw, DrawingOutsideASceneFails)
{
    EXPECT_EQ(DrawQuad(m_pDevice, 0.5f, 0xFFFFFFFFu, true), D3DERR_INVALIDCALL);
}
