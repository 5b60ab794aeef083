// The device fixture of the d3d9 tests with a back buffer wide enough for a
// line of text, cleared to black, inside a scene; and a picture read back from
// it with the box of its "ink" (pixels that differ from the background).
#pragma once

#include "gl_device_fixture.h"
#include "platform/d3dx9/d3dx9_font.h"
#include "platform/win32/wide_text.h"

#include <array>
#include <cstdint>
#include <vector>

struct TextPicture
{
    UINT nWidth = 0;
    UINT nHeight = 0;
    std::vector<uint8_t> rgba;

    std::array<uint8_t, 4> At(LONG x, LONG y) const;
    // The smallest rectangle holding every pixel whose colour is not the
    // background's; empty (right <= left) when there is none.
    RECT InkBox(D3DCOLOR background) const;
    bool operator==(const TextPicture& other) const { return rgba == other.rgba; }
};

class TextDeviceTest : public GLDeviceTest
{
protected:
    static constexpr UINT kWidth = 256;
    static constexpr UINT kHeight = 96;

    void SetUp() override;
    void TearDown() override;

    void ClearTo(D3DCOLOR color);
    TextPicture Read() const;
    // The program's font: bold "Arial", height 15.
    ID3DXFont* CreateArial();
};

std::ostream& operator<<(std::ostream& out, const RECT& rect);
