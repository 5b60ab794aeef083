// Lines of text drawn as the program draws its statistics and help lines: its
// font (bold "Arial", height 15) through a sprite and CDXUTTextHelper, on an
// offscreen device the size of the program's screenshot, each line alone on a
// black back buffer.
#pragma once

#include "gl_device_fixture.h"
#include "picture.h"

#include "platform/d3dx9/d3dx9_font.h"
#include "platform/d3dx9/d3dx9_math.h"
#include "platform/d3dx9/d3dx9_sprite.h"

// The program's default back buffer, the size of its screenshots.
constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;

class ScreenTextDevice : public GLDeviceTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The text at the insertion point (x, y) in the colour, nothing else.
    Picture DrawLine(int x, int y, D3DXCOLOR colour, const wchar_t* szText);

    ID3DXFont* m_pFont = nullptr;
    ID3DXSprite* m_pSprite = nullptr;
};
