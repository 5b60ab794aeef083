// 2D textures of each format, filled through LockRect and drawn on a
// pretransformed screen quad by the fixed-function emulation.
#include "gl_device_fixture.h"

#include <cstring>

namespace {
constexpr UINT kTextureSize = 8;

struct ScreenVertex
{
    float x, y, z, rhw;
    float u, v;
};

constexpr DWORD kScreenFVF = D3DFVF_XYZRHW | D3DFVF_TEX1;

// Opaque red and blue, exact in every format including 5:6:5 colour blocks.
constexpr D3DCOLOR kTopColour = 0xFFFF0000u;
constexpr D3DCOLOR kBottomColour = 0xFF0000FFu;

uint16_t To565(D3DCOLOR colour)
{
    return static_cast<uint16_t>((((colour >> 16) & 0xFF) >> 3) << 11 | (((colour >> 8) & 0xFF) >> 2) << 5 |
                                 ((colour & 0xFF) >> 3));
}

// One 4 x 4 block of a single opaque colour in the layout of the format.
std::vector<BYTE> SolidBlock(D3DFORMAT format, D3DCOLOR colour)
{
    const uint16_t c = To565(colour);
    const BYTE colourBlock[8] = {static_cast<BYTE>(c & 0xFF),
                                 static_cast<BYTE>(c >> 8),
                                 static_cast<BYTE>(c & 0xFF),
                                 static_cast<BYTE>(c >> 8),
                                 0,
                                 0,
                                 0,
                                 0};
    std::vector<BYTE> block;
    if (format == D3DFMT_DXT3)
    {
        block.assign(8, 0xFF);  // explicit alpha, 4 bits per pixel, all opaque
    }
    if (format == D3DFMT_DXT5)
    {
        block = {0xFF, 0xFF, 0, 0, 0, 0, 0, 0};  // both alpha end points opaque, every index 0
    }
    block.insert(block.end(), colourBlock, colourBlock + 8);
    return block;
}

// Fills level 0: the top half in kTopColour, the bottom half in kBottomColour.
// Pixel formats get alpha 0 written, so X8R8G8B8 shows that it ignores alpha.
void FillHalves(IDirect3DTexture9* pTexture, D3DFORMAT format, bool bCompressed)
{
    D3DLOCKED_RECT locked;
    ASSERT_EQ(pTexture->LockRect(0, &locked, nullptr, 0), S_OK);
    BYTE* pBits = static_cast<BYTE*>(locked.pBits);
    const UINT nRows = bCompressed ? kTextureSize / 4 : kTextureSize;
    for (UINT row = 0; row < nRows; ++row)
    {
        const D3DCOLOR colour = row < nRows / 2 ? kTopColour : kBottomColour;
        BYTE* pRow = pBits + row * locked.Pitch;
        if (bCompressed)
        {
            const std::vector<BYTE> block = SolidBlock(format, colour);
            for (UINT column = 0; column < kTextureSize / 4; ++column)
            {
                std::memcpy(pRow + column * block.size(), block.data(), block.size());
            }
            continue;
        }
        const D3DCOLOR stored = format == D3DFMT_X8R8G8B8 ? colour & 0x00FFFFFFu : colour;
        for (UINT column = 0; column < kTextureSize; ++column)
        {
            std::memcpy(pRow + column * 4, &stored, 4);
        }
    }
    ASSERT_EQ(pTexture->UnlockRect(0), S_OK);
}

// A quad over the whole back buffer in Direct3D 9 screen coordinates (pixel
// centres on integers), v = 0 at the top.
HRESULT DrawScreenQuad(IDirect3DDevice9* pDevice, float fSize)
{
    const float lo = -0.5f;
    const float hi = fSize - 0.5f;
    const ScreenVertex tl{lo, lo, 0.5f, 1, 0, 0}, tr{hi, lo, 0.5f, 1, 1, 0}, br{hi, hi, 0.5f, 1, 1, 1},
        bl{lo, hi, 0.5f, 1, 0, 1};
    const ScreenVertex vertices[6] = {tl, tr, br, tl, br, bl};
    pDevice->SetFVF(kScreenFVF);
    return pDevice->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, vertices, sizeof(ScreenVertex));
}
// In the anonymous namespace, apart from the device's own class of that name.
class D3D9Texture : public GLDeviceTest
{
};

}  // namespace

TEST_F(D3D9Texture, TexturesOfEachFormatShowTheirTopRowsAtTheTop)
{
    struct Case
    {
        D3DFORMAT format;
        bool bCompressed;
        UINT nPitch;  // of level 0
    };
    const Case cases[] = {
        {D3DFMT_A8R8G8B8, false, kTextureSize * 4}, {D3DFMT_X8R8G8B8, false, kTextureSize * 4},
        {D3DFMT_DXT1, true, kTextureSize / 4 * 8},  {D3DFMT_DXT3, true, kTextureSize / 4 * 16},
        {D3DFMT_DXT5, true, kTextureSize / 4 * 16},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "format " << static_cast<unsigned>(c.format));
        IDirect3DTexture9* pTexture = nullptr;
        ASSERT_EQ(
            m_pDevice->CreateTexture(kTextureSize, kTextureSize, 1, 0, c.format, D3DPOOL_MANAGED, &pTexture, nullptr),
            S_OK);
        D3DLOCKED_RECT locked;
        ASSERT_EQ(pTexture->LockRect(0, &locked, nullptr, 0), S_OK);
        EXPECT_EQ(locked.Pitch, static_cast<INT>(c.nPitch));
        pTexture->UnlockRect(0);
        FillHalves(pTexture, c.format, c.bCompressed);

        m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF00FF00u, 1.0f, 0);
        m_pDevice->BeginScene();
        m_pDevice->SetTexture(0, pTexture);
        EXPECT_EQ(DrawScreenQuad(m_pDevice, static_cast<float>(kSize)), S_OK);
        m_pDevice->EndScene();
        ExpectColour(Pixel(kSize / 2, kSize / 4), kTopColour);
        ExpectColour(Pixel(kSize / 2, 3 * kSize / 4), kBottomColour);
        // The screen-space quad reaches the first and the last column.
        ExpectColour(Pixel(0, kSize / 4), kTopColour);
        ExpectColour(Pixel(kSize - 1, 3 * kSize / 4), kBottomColour);
        pTexture->Release();
    }
}

TEST_F(D3D9Texture, TextureCreationRefusesWhatItCannotMake)
{
    IDirect3DTexture9* pTexture = nullptr;
    testing::internal::CaptureStderr();
    EXPECT_EQ(m_pDevice->CreateTexture(8, 8, 5, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &pTexture, nullptr),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(m_pDevice->CreateTexture(8, 8, 1, 0, D3DFMT_D16, D3DPOOL_MANAGED, &pTexture, nullptr),
              D3DERR_INVALIDCALL);
    const std::string message = testing::internal::GetCapturedStderr();
    EXPECT_NE(message.find("texture"), std::string::npos) << message;
    EXPECT_EQ(pTexture, nullptr);
}

namespace {
constexpr const char* kClipQuadVS = R"(
layout(location = D3D9_POSITION0) in vec3 inPosition;
void main() { gl_Position = vec4(inPosition, 1.0); }
)";

// The left half shows the 2D texture, the right half the cube map's +X face.
constexpr const char* kTwoSamplersFS = R"(
uniform sampler2D g_Colour;
uniform samplerCube g_Sky;
out vec4 fragColor;
void main()
{
    fragColor = gl_FragCoord.x < 32.0 ? texture(g_Colour, vec2(0.5)) : texture(g_Sky, vec3(1.0, 0.0, 0.0));
}
)";

template <class Texture, class... Face>
void FillOnePixel(Texture* pTexture, D3DCOLOR colour, Face... face)
{
    D3DLOCKED_RECT locked;
    ASSERT_EQ(pTexture->LockRect(face..., 0, &locked, nullptr, 0), S_OK);
    std::memcpy(locked.pBits, &colour, 4);
    ASSERT_EQ(pTexture->UnlockRect(face..., 0), S_OK);
}
}  // namespace

TEST_F(D3D9Texture, ProgramsSampleTheirSamplersTexturesAndKeepThemAlive)
{
    IDirect3DTexture9* pTexture = nullptr;
    IDirect3DCubeTexture9* pCube = nullptr;
    IDirect3DShaderProgram9* pProgram = nullptr;
    ASSERT_EQ(m_pDevice->CreateTexture(1, 1, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &pTexture, nullptr), S_OK);
    ASSERT_EQ(m_pDevice->CreateCubeTexture(1, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &pCube, nullptr), S_OK);
    ASSERT_EQ(m_pDevice->CreateShaderProgram("two samplers", kClipQuadVS, kTwoSamplersFS, &pProgram), S_OK);
    FillOnePixel(pTexture, 0xFFFF0000u);
    FillOnePixel(pCube, 0xFF0000FFu, D3DCUBEMAP_FACE_POSITIVE_X);
    ASSERT_EQ(pProgram->SetTexture("g_Colour", pTexture), S_OK);
    ASSERT_EQ(pProgram->SetTexture("g_Sky", pCube), S_OK);
    testing::internal::CaptureStderr();
    EXPECT_EQ(pProgram->SetTexture("g_Sky", pTexture), D3DERR_INVALIDCALL);
    testing::internal::GetCapturedStderr();
    pTexture->Release();
    pCube->Release();
    EXPECT_EQ(D3D9GLLiveObjectCount(m_pDevice), 3u) << "the program holds its textures";

    const struct
    {
        float x, y, z;
    } quad[6] = {{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {-1, -1, 0}, {1, 1, 0}, {1, -1, 0}};
    m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
    m_pDevice->BeginScene();
    m_pDevice->SetShaderProgram(pProgram);
    m_pDevice->SetFVF(D3DFVF_XYZ);
    EXPECT_EQ(m_pDevice->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, quad, sizeof(quad[0])), S_OK);
    m_pDevice->EndScene();
    ExpectColour(Pixel(kSize / 4, kSize / 2), 0xFFFF0000u);
    ExpectColour(Pixel(3 * kSize / 4, kSize / 2), 0xFF0000FFu);
    pProgram->Release();
    EXPECT_EQ(D3D9GLLiveObjectCount(m_pDevice), 0u);
}

namespace {
// A byte of every face and level of its own, so that a level read back from
// the wrong face, level or row shows.
BYTE PatternByte(UINT nFace, UINT nLevel, size_t nOffset)
{
    return static_cast<BYTE>(nOffset * 7 + nFace * 31 + nLevel * 13 + 1);
}

// Locks every level of every face of a texture in turn and either writes the
// pattern into it or checks that it holds the pattern (or zeros, when fresh).
enum class LevelPass
{
    ExpectZeros,
    Write,
    ExpectPattern
};

template <class Lock, class Unlock>
void PassOverLevels(LevelPass pass, UINT nFaces, UINT nLevels, UINT nBytesOfLevel0, UINT nRowsOfLevel0, Lock lock,
                    Unlock unlock)
{
    for (UINT nFace = 0; nFace < nFaces; ++nFace)
    {
        for (UINT nLevel = 0; nLevel < nLevels; ++nLevel)
        {
            SCOPED_TRACE(testing::Message() << "face " << nFace << " level " << nLevel);
            D3DLOCKED_RECT locked;
            ASSERT_EQ(lock(nFace, nLevel, &locked, pass == LevelPass::Write ? D3DLOCK_DISCARD : 0), S_OK);
            // Level 1 of the cases below has half the rows of level 0 and half its pitch.
            const size_t nBytes = nLevel == 0 ? nBytesOfLevel0 : nBytesOfLevel0 / 4;
            const UINT nRows = nLevel == 0 ? nRowsOfLevel0 : nRowsOfLevel0 / 2;
            EXPECT_EQ(static_cast<size_t>(locked.Pitch) * nRows, nBytes);
            BYTE* pBits = static_cast<BYTE*>(locked.pBits);
            size_t nWrong = 0;
            for (size_t i = 0; i < nBytes; ++i)
            {
                if (pass == LevelPass::Write)
                    pBits[i] = PatternByte(nFace, nLevel, i);
                else if (pBits[i] != (pass == LevelPass::ExpectZeros ? 0 : PatternByte(nFace, nLevel, i)))
                    ++nWrong;
            }
            EXPECT_EQ(nWrong, 0u) << "bytes that differ of " << nBytes;
            ASSERT_EQ(unlock(nFace, nLevel), S_OK);
        }
    }
}
}  // namespace

TEST_F(D3D9Texture, LockedLevelsHoldWhatWasLastUploaded)
{
    // Two levels each, level 1 half as wide and high in texels or blocks. Odd
    // row lengths show rows read back with padding.
    struct Case
    {
        D3DFORMAT format;
        UINT nSize;      // of level 0, in texels
        UINT nRowBytes;  // of level 0
        UINT nRows;      // of level 0: texel rows, or block rows
    };
    const Case cases[] = {
        {D3DFMT_A8R8G8B8, 6, 6 * 4, 6}, {D3DFMT_R5G6B5, 6, 6 * 2, 6}, {D3DFMT_A8, 6, 6, 6},
        {D3DFMT_DXT1, 8, 2 * 8, 2},     {D3DFMT_DXT5, 8, 2 * 16, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "format " << static_cast<unsigned>(c.format));
        const UINT nBytes = c.nRowBytes * c.nRows;
        IDirect3DTexture9* pTexture = nullptr;
        ASSERT_EQ(m_pDevice->CreateTexture(c.nSize, c.nSize, 2, 0, c.format, D3DPOOL_MANAGED, &pTexture, nullptr),
                  S_OK);
        const auto lock2D = [&](UINT, UINT nLevel, D3DLOCKED_RECT* pLocked, DWORD dwFlags) {
            return pTexture->LockRect(nLevel, pLocked, nullptr, dwFlags);
        };
        const auto unlock2D = [&](UINT, UINT nLevel) { return pTexture->UnlockRect(nLevel); };
        for (LevelPass pass : {LevelPass::ExpectZeros, LevelPass::Write, LevelPass::ExpectPattern})
            PassOverLevels(pass, 1, 2, nBytes, c.nRows, lock2D, unlock2D);
        pTexture->Release();

        IDirect3DCubeTexture9* pCube = nullptr;
        ASSERT_EQ(m_pDevice->CreateCubeTexture(c.nSize, 2, 0, c.format, D3DPOOL_MANAGED, &pCube, nullptr), S_OK);
        const auto lockCube = [&](UINT nFace, UINT nLevel, D3DLOCKED_RECT* pLocked, DWORD dwFlags) {
            return pCube->LockRect(static_cast<D3DCUBEMAP_FACES>(nFace), nLevel, pLocked, nullptr, dwFlags);
        };
        const auto unlockCube = [&](UINT nFace, UINT nLevel) {
            return pCube->UnlockRect(static_cast<D3DCUBEMAP_FACES>(nFace), nLevel);
        };
        for (LevelPass pass : {LevelPass::ExpectZeros, LevelPass::Write, LevelPass::ExpectPattern})
            PassOverLevels(pass, 6, 2, nBytes, c.nRows, lockCube, unlockCube);
        pCube->Release();
    }
}
