/*
 * Sets up a device with an open scene for text drawing and turns its back buffer into a picture
 * that tests can measure. SetUp resets the device to the fixed size, begins the scene and clears
 * it; Read then copies the pixels out, and InkBox finds what differs from a given background.
 */
#include "text_device_fixture.h"

#include <algorithm>
#include <ostream>

std::array<uint8_t, 4> TextPicture::At(LONG x, LONG y) const
{
    // Rows are packed without padding: at width 256, pixel (2, 1) starts at byte (256 + 2) * 4 =
    // 1032.
    const size_t i = (static_cast<size_t>(y) * nWidth + static_cast<size_t>(x)) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

RECT TextPicture::InkBox(D3DCOLOR background) const
{
    // D3DCOLOR packs alpha, red, green, blue from the top byte down, so the channels are reordered
    // to match rgba.
    const std::array<uint8_t, 4> bg = {static_cast<uint8_t>(background >> 16), static_cast<uint8_t>(background >> 8),
                                       static_cast<uint8_t>(background), static_cast<uint8_t>(background >> 24)};
    // Starts inside out, so the first ink pixel sets all four edges; a lone pixel at (5, 7) gives
    // {5, 7, 6, 8}.
    RECT box = {static_cast<LONG>(nWidth), static_cast<LONG>(nHeight), 0, 0};
    for (LONG y = 0; y < static_cast<LONG>(nHeight); ++y)
        for (LONG x = 0; x < static_cast<LONG>(nWidth); ++x)
        {
            const std::array<uint8_t, 4> pixel = At(x, y);
            if (pixel[0] == bg[0] && pixel[1] == bg[1] && pixel[2] == bg[2])
                continue;
            box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
                   std::max(box.bottom, y + 1)};
        }
    return box;
}

void TextDeviceTest::SetUp()
{
    GLDeviceTest::SetUp();
    ASSERT_NE(m_pDevice, nullptr);
    D3DPRESENT_PARAMETERS parameters = {};
    parameters.BackBufferWidth = kWidth;
    parameters.BackBufferHeight = kHeight;
    // ClearTo also clears depth, which needs a depth buffer attached.
    parameters.EnableAutoDepthStencil = TRUE;
    parameters.AutoDepthStencilFormat = D3DFMT_D16;
    ASSERT_EQ(m_pDevice->Reset(&parameters), S_OK);
    ASSERT_EQ(m_pDevice->BeginScene(), S_OK);
    ClearTo(0xFF000000u);
}

void TextDeviceTest::TearDown()
{
    // GoogleTest calls TearDown even after a fatal failure in SetUp, so the device may be null
    // here.
    if (m_pDevice)
    {
        EXPECT_EQ(m_pDevice->EndScene(), S_OK);
    }
    GLDeviceTest::TearDown();
}

void TextDeviceTest::ClearTo(D3DCOLOR color)
{
    ASSERT_EQ(m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, color, 1.0f, 0), S_OK);
}

TextPicture TextDeviceTest::Read() const
{
    TextPicture picture;
    D3D9GLReadBackBuffer(m_pDevice, &picture.rgba, &picture.nWidth, &picture.nHeight);
    EXPECT_EQ(picture.nWidth, kWidth);
    EXPECT_EQ(picture.nHeight, kHeight);
    return picture;
}

ID3DXFont* TextDeviceTest::CreateArial()
{
    ID3DXFont* pFont = nullptr;
    EXPECT_EQ(D3DXCreateFontW(m_pDevice, 15, 0, FW_BOLD, 1, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                              DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, L"Arial", &pFont),
              S_OK);
    return pFont;
}

std::ostream& operator<<(std::ostream& out, const RECT& rect)
{
    return out << "{" << rect.left << ", " << rect.top << ", " << rect.right << ", " << rect.bottom << "}";
}
