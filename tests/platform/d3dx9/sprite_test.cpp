// The sprite's rectangles, seen in the pixels they cover, and its misuse.
#include "gl_device_fixture.h"

namespace {

const D3DXVECTOR3 kNoOffset(0, 0, 0);

// Gives these tests their own suite name while the device and drawing helpers come from
// TextDeviceTest.
class Sprite : public TextDeviceTest
{
};

}  // namespace

TEST_F(Sprite, SolidRectangleCoversExactlyItsPixels)
{
    struct Case
    {
        const char* pName;
        // Passed to Draw as the source rectangle; without a texture it sets just the width and
        // height.
        RECT size;
        D3DXVECTOR3 center;
        D3DXVECTOR3 position;
        // Right and bottom are exclusive, as usual for a RECT.
        RECT expected;
    };
    // The centre is the point of the rectangle that lands on the position: (40, 40) - (5, 3) =
    // (35, 37), and adding 10 by 6 gives (45, 43). The source {3, 3, 7, 5} is 4 by 2 and its own
    // offset does not move the result, which ends at (14, 12).
    const Case cases[] = {
        {"at its position", {0, 0, 10, 5}, kNoOffset, {20, 30, 0}, {20, 30, 30, 35}},
        {"around its centre", {0, 0, 10, 6}, {5, 3, 0}, {40, 40, 0}, {35, 37, 45, 43}},
        {"sized by its source", {3, 3, 7, 5}, kNoOffset, {10, 10, 0}, {10, 10, 14, 12}},
        {"at the corner", {0, 0, 1, 1}, kNoOffset, {255, 95, 0}, {255, 95, 256, 96}},
    };
    ID3DXSprite* pSprite = nullptr;
    ASSERT_EQ(D3DXCreateSprite(m_pDevice, &pSprite), S_OK);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pName);
        // Clearing per case keeps the previous rectangle out of the measured box.
        ClearTo(0xFF000000u);
        ASSERT_EQ(pSprite->Begin(0), S_OK);
        ASSERT_EQ(pSprite->Draw(nullptr, &c.size, &c.center, &c.position, 0xFF20C040u), S_OK);
        ASSERT_EQ(pSprite->End(), S_OK);
        const Picture picture = Read();
        const RECT box = InkBox(picture, 0xFF000000u);
        EXPECT_TRUE(box.left == c.expected.left && box.top == c.expected.top && box.right == c.expected.right &&
                    box.bottom == c.expected.bottom)
            << "covered " << box << ", expected " << c.expected;
        ExpectColour(picture.At(c.expected.left, c.expected.top), 0xFF20C040u);
        // The last covered pixel is one inside the exclusive right and bottom edges.
        ExpectColour(picture.At(c.expected.right - 1, c.expected.bottom - 1), 0xFF20C040u);
    }
    pSprite->Release();
}

TEST_F(Sprite, BlendsOnlyWhenAskedTo)
{
    struct Case
    {
        DWORD dwFlags;
        D3DCOLOR color;
        D3DCOLOR expectedRGB;
    };
    // Over blue, white at alpha 0x80 gives red 255 * 128 / 255 = 128 = 0x80 and keeps blue at
    // 0xFF. Alpha 0 leaves the background as it was, and with no flags the colour replaces it
    // whatever its alpha.
    const Case cases[] = {
        {D3DXSPRITE_ALPHABLEND, 0x80FFFFFFu, 0xFF8080FFu},
        {D3DXSPRITE_ALPHABLEND, 0x00FF0000u, 0xFF0000FFu},
        {D3DXSPRITE_ALPHABLEND | D3DXSPRITE_SORT_TEXTURE, 0xFFFF0000u, 0xFFFF0000u},
        {0, 0x80FFFFFFu, 0x80FFFFFFu},
    };
    ID3DXSprite* pSprite = nullptr;
    ASSERT_EQ(D3DXCreateSprite(m_pDevice, &pSprite), S_OK);
    const RECT size = {0, 0, 8, 8};
    const D3DXVECTOR3 position(4, 4, 0);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "flags " << c.dwFlags << ", colour 0x" << std::hex << c.color);
        ClearTo(0xFF0000FFu);
        ASSERT_EQ(pSprite->Begin(c.dwFlags), S_OK);
        ASSERT_EQ(pSprite->Draw(nullptr, &size, nullptr, &position, c.color), S_OK);
        ASSERT_EQ(pSprite->End(), S_OK);
        const Rgba pixel = Read().At(6, 6);
        // Shifts of 16, 8 and 0 pick red, green and blue. Alpha is not compared, and the tolerance
        // of 2 allows for rounding in the blend.
        for (int channel = 0; channel < 3; ++channel)
            EXPECT_NEAR(pixel[channel], (c.expectedRGB >> (16 - 8 * channel)) & 0xFF, 2) << "channel " << channel;
    }
    pSprite->Release();
}

// Left half red, right half green: drawing the right half, tinted grey, must
// give dark green texel for pixel and nothing of the red.
TEST_F(Sprite, MapsTheSourceRectangleTexelForPixelAndTintsIt)
{
    IDirect3DTexture9* pTexture = nullptr;
    ASSERT_EQ(m_pDevice->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &pTexture, nullptr), S_OK);
    D3DLOCKED_RECT locked;
    ASSERT_EQ(pTexture->LockRect(0, &locked, nullptr, 0), S_OK);
    // Rows are stepped by Pitch in bytes, since a locked row may be longer than its 4 texels.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            reinterpret_cast<D3DCOLOR*>(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch)[x] =
                x < 2 ? 0xFFFF0000u : 0xFF00FF00u;
    ASSERT_EQ(pTexture->UnlockRect(0), S_OK);

    ID3DXSprite* pSprite = nullptr;
    ASSERT_EQ(D3DXCreateSprite(m_pDevice, &pSprite), S_OK);
    // Two texels wide and four high, so at (10, 12) it must end at (12, 16).
    const RECT rightHalf = {2, 0, 4, 4};
    const D3DXVECTOR3 position(10, 12, 0);
    ASSERT_EQ(pSprite->Begin(D3DXSPRITE_ALPHABLEND), S_OK);
    ASSERT_EQ(pSprite->Draw(pTexture, &rightHalf, nullptr, &position, 0xFF808080u), S_OK);
    // The sprite holds the texture until the batch is drawn.
    pTexture->Release();
    ASSERT_EQ(pSprite->End(), S_OK);

    const Picture picture = Read();
    // There is no clear in this test, so it counts on the target starting out as opaque black.
    const RECT box = InkBox(picture, 0xFF000000u);
    EXPECT_TRUE(box.left == 10 && box.top == 12 && box.right == 12 && box.bottom == 16) << box;
    // The tint multiplies: green 0xFF times 0x80 / 0xFF is 0x80. Any filtering across the
    // texture's middle would bring in red at the left column.
    for (LONG y = 12; y < 16; ++y)
        for (LONG x = 10; x < 12; ++x)
            ExpectColour(picture.At(x, y), 0xFF008000u);
    pSprite->Release();
}

TEST_F(Sprite, MisuseFailsWithInvalidCall)
{
    ID3DXSprite* pSprite = nullptr;
    ASSERT_EQ(D3DXCreateSprite(m_pDevice, &pSprite), S_OK);
    const RECT size = {0, 0, 4, 4};
    // A valid size is passed, so the absent Begin is the one thing wrong with the call.
    EXPECT_EQ(pSprite->Draw(nullptr, &size, nullptr, nullptr, 0xFFFFFFFFu), D3DERR_INVALIDCALL) << "outside Begin";
    EXPECT_EQ(pSprite->End(), D3DERR_INVALIDCALL) << "End without Begin";
    ASSERT_EQ(pSprite->Begin(0), S_OK);
    EXPECT_EQ(pSprite->Begin(0), D3DERR_INVALIDCALL) << "Begin twice";
    EXPECT_EQ(pSprite->Draw(nullptr, nullptr, nullptr, nullptr, 0xFFFFFFFFu), D3DERR_INVALIDCALL)
        << "solid rectangle without a size";
    // Succeeds because neither the second Begin nor the rejected Draw closed the open batch.
    EXPECT_EQ(pSprite->End(), S_OK);
    // Comes after End, so an open batch cannot be the cause of the failure.
    EXPECT_EQ(pSprite->Begin(1u << 2), D3DERR_INVALIDCALL) << "an unsupported flag";
    pSprite->Release();
}
