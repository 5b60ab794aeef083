/*
 * Draws one line of text on a black back buffer of fixed size and reads the pixels back. The font
 * and sprite are made once per test, on the device the base fixture sets up.
 */
#include "screen_text_fixture.h"

#include "platform/dxut/dxut_text_helper.h"

void ScreenTextDevice::SetUp()
{
    GLDeviceTest::SetUp();
    ASSERT_NE(m_pDevice, nullptr);
    ResizeBackBuffer(kScreenWidth, kScreenHeight);
    // The program's own call (OnCreateDevice).
    ASSERT_EQ(D3DXCreateFontW(m_pDevice, 15, 0, FW_BOLD, 1, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, DEFAULT_QUALITY,
                              DEFAULT_PITCH | FF_DONTCARE, L"Arial", &m_pFont),
              S_OK);
    ASSERT_EQ(D3DXCreateSprite(m_pDevice, &m_pSprite), S_OK);
}

// Runs even after a fatal failure in SetUp, so either pointer may still be null. Both are released
// before the base fixture takes down its device.
void ScreenTextDevice::TearDown()
{
    if (m_pSprite)
        m_pSprite->Release();
    if (m_pFont)
        m_pFont->Release();
    GLDeviceTest::TearDown();
}

Picture ScreenTextDevice::DrawLine(int x, int y, D3DXCOLOR colour, const wchar_t* szText)
{
    ClearTo(0xFF000000u);
    EXPECT_EQ(m_pDevice->BeginScene(), S_OK);
    {
        CDXUTTextHelper helper(m_pFont, m_pSprite, 15);
        EXPECT_EQ(helper.Begin(), S_OK);
        helper.SetInsertionPos(x, y);
        helper.SetForegroundColor(colour);
        EXPECT_EQ(helper.DrawTextLine(szText), S_OK);
        EXPECT_EQ(helper.End(), S_OK);
    }
    EXPECT_EQ(m_pDevice->EndScene(), S_OK);
    return Read();
}
