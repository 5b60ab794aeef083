// The d3d9 tests' device fixture with what the D3DX tests add: files written
// for the test, back buffers of any size read back whole, and stderr captured
// around a failing call.
#pragma once

#include "gl_device_fixture.h"
#include "platform/d3dx9/d3dx9.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct Picture
{
    UINT nWidth = 0;
    UINT nHeight = 0;
    std::vector<uint8_t> rgba;

    // RGBA of column x, row y from the top.
    std::array<uint8_t, 4> At(UINT x, UINT y) const;
    // Pixels whose colour differs from 0xAARRGGBB's in red, green or blue.
    size_t CountNot(D3DCOLOR background) const;
};

class D3DXDeviceTest : public GLDeviceTest
{
protected:
    // Writes the bytes to a file of this test's own and returns its path.
    std::wstring WriteFile(const std::string& name, const std::string& bytes) const;
    // A path of this test's own where no file exists.
    std::wstring MissingFile(const std::string& name) const;

    // A device reset to another back-buffer size; nothing in the default pool
    // may be alive.
    void ResizeBackBuffer(UINT nWidth, UINT nHeight);
    Picture Read() const;
    void ClearTo(D3DCOLOR color);
};

// A file of the program's own media folder.
std::wstring DataPath(const char* szRelative);
std::string Narrow(const std::wstring& text);

// Expects a pixel to be 0xAARRGGBB within `tolerance` steps per colour channel
// (alpha is not compared: blending is off in these tests).
void ExpectRgb(const std::array<uint8_t, 4>& pixel, D3DCOLOR expected, int tolerance = 2);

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
