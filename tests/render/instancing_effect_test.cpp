// The program's Instancing.fx on its own mesh and maps, drawn on the device
// the way the program draws the agents, through both of its paths.
#include "agent_scene.h"
#include "gl_device_fixture.h"

namespace {

constexpr D3DCOLOR kClear = 0xFF202020u;

class InstancingEffect : public GLDeviceTest
{
};

// The program's effect on its own mesh and maps: three agents drawn through
// the two-stream declaration and one by one cover the same pixels in the same
// colours.
TEST_F(InstancingEffect, DrawsTheAgentsAlikeOnBothPaths)
{
    ResizeBackBuffer(160, 120);
    AgentScene scene;
    ASSERT_EQ(scene.Create(m_pDevice, 3), S_OK);
    D3DXMATRIX view, projection;
    const D3DXVECTOR3 eye(1.0f, 4.0f, -9.0f), at(0, 0, 0), up(0, 1, 0);
    D3DXMatrixLookAtLH(&view, &eye, &at, &up);
    D3DXMatrixPerspectiveFovLH(&projection, 0.785398f, 160.0f / 120.0f, 1.0f, 100.0f);
    scene.SetCamera(view, projection);

    std::vector<Agent> agents(3);
    const D3DXCOLOR colours[3] = {D3DXCOLOR(1, 0.3f, 0.3f, 1), D3DXCOLOR(0.3f, 1, 0.3f, 1),
                                  D3DXCOLOR(0.3f, 0.3f, 1, 1)};
    for (int i = 0; i < 3; ++i)
    {
        D3DXMATRIX rotation, translation;
        D3DXMatrixRotationYawPitchRoll(&rotation, 0.7f * static_cast<float>(i) - 0.5f, 0.3f, 0.2f);
        D3DXMatrixTranslation(&translation, 3.0f * static_cast<float>(i - 1), 0.0f, static_cast<float>(i));
        D3DXMatrixMultiply(&agents[i].world, &rotation, &translation);
        agents[i].colour = colours[i];
    }

    Picture pictures[2];
    const AgentDrawPath paths[2] = {AgentDrawPath::Instanced, AgentDrawPath::OneByOne};
    for (int path = 0; path < 2; ++path)
    {
        ClearTo(kClear);
        m_pDevice->BeginScene();
        scene.Draw(agents, paths[path]);
        m_pDevice->EndScene();
        pictures[path] = Read();
    }
    scene.Release();

    // Every agent shows: the picture holds plenty of each one's hue.
    const Picture& instanced = pictures[0];
    size_t nDominant[3] = {};
    for (int y = 0; y < instanced.nHeight; ++y)
        for (int x = 0; x < instanced.nWidth; ++x)
        {
            const auto p = instanced.At(x, y);
            for (int c = 0; c < 3; ++c)
                nDominant[c] += p[c] > p[(c + 1) % 3] + 20 && p[c] > p[(c + 2) % 3] + 20;
        }
    for (int c = 0; c < 3; ++c)
        EXPECT_GT(nDominant[c], 100u) << "agent " << c << " is missing";

    EXPECT_LE(LargestDifference(instanced, pictures[1]), 2) << "the two paths differ";
}

}  // namespace
