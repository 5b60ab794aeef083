// Our own media through the D3DX loaders, and the sky box drawn with them.
#include "gl_device_fixture.h"
#include "platform/d3dx9/d3dx9.h"
#include "render/SkyBox.h"

#include <filesystem>

namespace {

std::wstring DataPath(const char* szRelative)
{
    const std::filesystem::path path = std::filesystem::path(VELORAN_SOURCE_DIR) / "Data" / szRelative;
    return path.wstring();
}

class Media : public GLDeviceTest
{
};

TEST_F(Media, StarCubeMapLoadsWithAFullChainAndTheSkyShowsIt)
{
    SkyBox sky;
    ASSERT_EQ(sky.LoadCubeMap(m_pDevice, DataPath("Textures/biggerStars.dds").c_str()), S_OK);
    EXPECT_EQ(sky.m_pCubeTexture->GetLevelCount(), 10u);

    ASSERT_EQ(sky.Create(m_pDevice), S_OK);
    m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF00FF00u, 1.0f, 0);
    ASSERT_EQ(m_pDevice->BeginScene(), S_OK);
    D3DXMATRIX view;
    D3DXMatrixIdentity(&view);
    sky.Render(m_pDevice, &view);
    m_pDevice->EndScene();

    // A dark sky with a few bright stars: neither the clear colour nor white.
    size_t nDark = 0;
    const std::vector<uint8_t> picture = Read().rgba;
    for (size_t i = 0; i < picture.size(); i += 4)
    {
        EXPECT_FALSE(picture[i] == 0 && picture[i + 1] == 0xFF && picture[i + 2] == 0) << "clear colour at " << i / 4;
        nDark += picture[i] < 80 && picture[i + 1] < 80 && picture[i + 2] < 80;
    }
    EXPECT_GT(nDark, picture.size() / 4 / 2);
    sky.OnLostDevice();
}

}  // namespace
