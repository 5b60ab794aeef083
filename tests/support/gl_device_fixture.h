// A device over a hidden offscreen SDL window, for tests that draw. The window
// and its OpenGL 3.3 core context are made once per test program; each test
// gets a fresh 64 x 64 device with a D16 depth buffer and must leave nothing
// alive.
#pragma once

#include "platform/d3d9/d3d9_gl.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

class GLDeviceTest : public ::testing::Test
{
protected:
    static constexpr UINT kSize = 64;

    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    // The back buffer, rows from the top down.
    std::vector<uint8_t> ReadPicture() const;
    // RGBA of the pixel at column x, row y from the top.
    std::array<uint8_t, 4> Pixel(UINT x, UINT y) const;

    IDirect3DDevice9* m_pDevice = nullptr;
};

// Expects a pixel to be the colour 0xAARRGGBB within 2 steps per channel.
void ExpectColour(const std::array<uint8_t, 4>& pixel, D3DCOLOR expected);
