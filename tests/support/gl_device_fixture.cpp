#include "gl_device_fixture.h"

#include <epoxy/gl.h>

#include <SDL.h>

#include <cstdlib>

namespace
{
SDL_Window* s_pWindow = nullptr;
SDL_GLContext s_context = nullptr;
}  // namespace

void GLDeviceTest::SetUpTestSuite()
{
    if (s_context != nullptr)
    {
        return;
    }
    SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    s_pWindow = SDL_CreateWindow("d3d9 tests", 0, 0, static_cast<int>(kSize), static_cast<int>(kSize),
                                 SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    ASSERT_NE(s_pWindow, nullptr) << SDL_GetError();
    s_context = SDL_GL_CreateContext(s_pWindow);
    ASSERT_NE(s_context, nullptr) << SDL_GetError();
    SDL_GL_MakeCurrent(s_pWindow, s_context);
}

void GLDeviceTest::SetUp()
{
    ASSERT_NE(s_context, nullptr) << "no OpenGL context";
    const D3D9GLDeviceDesc desc = {kSize, kSize, D3DFMT_D16, 3};
    ASSERT_EQ(D3D9GLCreateDevice(desc, &m_pDevice), S_OK);
}

void GLDeviceTest::TearDown()
{
    if (m_pDevice == nullptr)
    {
        return;
    }
    EXPECT_EQ(D3D9GLLiveObjectCount(m_pDevice), 0u) << "the test left device objects alive";
    EXPECT_EQ(m_pDevice->Release(), 0u);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

std::vector<uint8_t> GLDeviceTest::ReadPicture() const
{
    std::vector<uint8_t> rgba;
    UINT nWidth = 0;
    UINT nHeight = 0;
    D3D9GLReadBackBuffer(m_pDevice, &rgba, &nWidth, &nHeight);
    EXPECT_EQ(rgba.size(), static_cast<size_t>(nWidth) * nHeight * 4);
    return rgba;
}

std::array<uint8_t, 4> GLDeviceTest::Pixel(UINT x, UINT y) const
{
    const std::vector<uint8_t> rgba = ReadPicture();
    const size_t i = (static_cast<size_t>(y) * kSize + x) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

void ExpectColour(const std::array<uint8_t, 4>& pixel, D3DCOLOR expected)
{
    const int wanted[4] = {static_cast<int>((expected >> 16) & 0xFF), static_cast<int>((expected >> 8) & 0xFF),
                           static_cast<int>(expected & 0xFF), static_cast<int>(expected >> 24)};
    for (int c = 0; c < 4; ++c)
    {
        EXPECT_NEAR(pixel[c], wanted[c], 2) << "channel " << "RGBA"[c] << " of a pixel expected 0x" << std::hex
                                             << expected;
    }
}
