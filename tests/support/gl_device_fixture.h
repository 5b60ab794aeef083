// A device over a hidden offscreen SDL window, for tests that draw. The window
// and its OpenGL 3.3 core context are made once per test program; each test
// gets a fresh 64 x 64 device with a D16 depth buffer and must leave nothing
// alive. Back buffers of any size are read back whole as pictures.
#pragma once

#include "picture.h"
#include "platform/d3d9/d3d9_gl.h"
#include "platform/d3dx9/d3dx9_font.h"

#include <gtest/gtest.h>

#include <iosfwd>
#include <string>

class GLDeviceTest : public ::testing::Test
{
protected:
    static constexpr UINT kSize = 64;

    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    // A device reset to another back-buffer size; nothing in the default pool
    // may be alive.
    void ResizeBackBuffer(UINT nWidth, UINT nHeight);
    void ClearTo(D3DCOLOR color);
    // The back buffer, rows from the top down.
    Picture Read() const;
    // The pixel at column x, row y from the top.
    Rgba Pixel(UINT x, UINT y) const;

    // Writes the bytes to a file of this test's own and returns its path.
    std::wstring WriteFile(const std::string& name, const std::string& bytes) const;
    // A path of this test's own where no file exists.
    std::wstring MissingFile(const std::string& name) const;

    IDirect3DDevice9* m_pDevice = nullptr;

private:
    UINT m_nWidth = kSize;
    UINT m_nHeight = kSize;
};

// The device with a back buffer wide enough for a line of text, cleared to
// black, inside a scene.
class TextDeviceTest : public GLDeviceTest
{
protected:
    static constexpr UINT kWidth = 256;
    static constexpr UINT kHeight = 96;

    void SetUp() override;
    void TearDown() override;

    // The program's font: bold "Arial", height 15.
    ID3DXFont* CreateArial();
};

// The smallest rectangle holding every pixel whose colour is not the
// background's: the "ink" of a text. Empty (right <= left) when there is none.
RECT InkBox(const Picture& picture, D3DCOLOR background);
std::ostream& operator<<(std::ostream& out, const RECT& rect);

// Expects a pixel to be the colour 0xAARRGGBB within 2 steps per channel.
void ExpectColour(const Rgba& pixel, D3DCOLOR expected);
// The same for red, green and blue within `tolerance` steps, for tests where
// blending is off and alpha does not matter.
void ExpectRgb(const Rgba& pixel, D3DCOLOR expected, int tolerance = 2);

// A file of the program's own media folder.
std::wstring DataPath(const char* szRelative);
std::string Narrow(const std::wstring& text);

// The vertex of the tests' screen quads: a clip-space position and a texture
// coordinate (FVF XYZ | TEX1), v = 0 at the top.
struct ClipVertex
{
    float x, y, z;
    float u, v;
};
constexpr DWORD kClipVertexFVF = D3DFVF_XYZ | D3DFVF_TEX1;
// Two clockwise triangles over the whole viewport.
HRESULT DrawClipQuad(IDirect3DDevice9* pDevice);
