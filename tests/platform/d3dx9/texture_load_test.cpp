// Textures and cube textures from DDS files written by the tests, loaded as the
// program loads its media (sizes, mip count and format from the file) and
// sampled in draws.
#include "dds_test_file.h"
#include "gl_device_fixture.h"
#include "platform/d3dx9/d3dx9.h"

#include <string>

namespace {

// Every colour written into a DXT1 file has channels of 0x00 or 0xFF, which survive the trip
// through 5 and 6 bits unchanged. kDarkRed, with its 0x80, goes into the 32-bit cube file.
constexpr D3DCOLOR kRed = 0xFFFF0000u, kGreen = 0xFF00FF00u, kBlue = 0xFF0000FFu, kWhite = 0xFFFFFFFFu,
                   kYellow = 0xFFFFFF00u, kMagenta = 0xFFFF00FFu, kCyan = 0xFF00FFFFu, kBlack = 0xFF000000u,
                   kDarkRed = 0xFF800000u;
// The four quadrants of level 0: top left, top right, bottom left, bottom right.
constexpr D3DCOLOR kQuadrants[4] = {kRed, kGreen, kBlue, kWhite};
// The colour of each level after the first when the file carries the chain.
constexpr D3DCOLOR kLevelColours[5] = {0, kYellow, kMagenta, kCyan, kBlack};

// Keeps the top 5, 6 and 5 bits of red, green and blue and drops alpha: kYellow gives 31 << 11 |
// 63 << 5 | 0 = 0xFFE0.
uint16_t To565(D3DCOLOR c)
{
    return static_cast<uint16_t>((((c >> 16) & 0xFF) >> 3) << 11 | (((c >> 8) & 0xFF) >> 2) << 5 | ((c & 0xFF) >> 3));
}

// The side of a mip level: halved per level, rounded down and held at 1. A 16 x 4 texture goes 16
// x 4, 8 x 2, 4 x 1, 2 x 1, 1 x 1.
UINT Extent(UINT nSize, UINT nLevel)
{
    return std::max(nSize >> nLevel, 1u);
}

// One level of nWidth x nHeight, each texel coloured by colourAt(x, y), in the
// file's layout: 32-bit texels, or DXT1 blocks of one colour each.
template <class ColourAt>
void AppendLevel(std::vector<uint8_t>& payload, bool bDxt1, UINT nWidth, UINT nHeight, ColourAt colourAt)
{
    if (!bDxt1)
    {
        for (UINT y = 0; y < nHeight; ++y)
            for (UINT x = 0; x < nWidth; ++x)
            {
                const D3DCOLOR c = colourAt(x, y);
                // Low byte first, so a texel lies in the file as blue, green, red, alpha: kRed
                // becomes 00 00 FF FF.
                for (int b = 0; b < 4; ++b)
                    payload.push_back(static_cast<uint8_t>(c >> (8 * b)));
            }
        return;
    }
    // Block counts round up, so the 2 x 2 and 1 x 1 levels still take a whole block of 8 bytes,
    // while 16 x 16 takes 4 x 4 blocks, 128 bytes.
    for (UINT by = 0; by < std::max((nHeight + 3) / 4, 1u); ++by)
        for (UINT bx = 0; bx < std::max((nWidth + 3) / 4, 1u); ++bx)
        {
            // The block's top left texel speaks for all 16, so colourAt must not change inside a
            // block. The quadrants of a 16 x 16 level meet at 8, which is a block edge.
            const uint16_t c = To565(colourAt(bx * 4, by * 4));
            // Both endpoints hold the same colour, low byte first, and the zero index bits choose
            // the first endpoint for all 16 texels.
            const uint8_t block[8] = {static_cast<uint8_t>(c),
                                      static_cast<uint8_t>(c >> 8),
                                      static_cast<uint8_t>(c),
                                      static_cast<uint8_t>(c >> 8),
                                      0,
                                      0,
                                      0,
                                      0};
            payload.insert(payload.end(), block, block + 8);
        }
}

std::string AsString(const std::vector<uint8_t>& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

// Samples one level of the texture at the centre of the quadrant each pixel
// lies in: a texel centre at every level of at least 2 x 2.
const char* const kLevelEffect = R"(
texture g_Texture;
float g_Level;
glsl vertex VS_Quad {{
layout(location = D3D9_POSITION0) in vec3 inPosition;
layout(location = D3D9_TEXCOORD0) in vec2 inTexCoord;
out vec2 vTexCoord;
void main() { gl_Position = vec4(inPosition, 1.0); vTexCoord = inTexCoord; }
}}
glsl fragment PS_Level {{
in vec2 vTexCoord;
out vec4 outColor;
void main() { outColor = textureLod(g_Texture, (floor(vTexCoord * 2.0) + 0.5) * 0.5, g_Level); }
}}
technique Level { pass P0 { vertex = VS_Quad; fragment = PS_Level; } }
)";

// Adds one draw through kLevelEffect to the device fixture. The caller sets g_Texture on the
// effect beforehand; DrawLevel sets only g_Level.
class TextureLoad : public GLDeviceTest
{
protected:
    // The four quadrants of the back buffer after drawing one level.
    std::array<Rgba, 4> DrawLevel(ID3DXEffect* pEffect, UINT nLevel)
    {
        // This grey is none of the colours the tests expect, so a draw that leaves the target
        // untouched shows as a mismatch.
        ClearTo(0xFF404040u);
        EXPECT_EQ(pEffect->SetFloat("g_Level", static_cast<float>(nLevel)), S_OK);
        m_pDevice->BeginScene();
        UINT nPasses = 0;
        pEffect->Begin(&nPasses, 0);
        pEffect->BeginPass(0);
        EXPECT_EQ(DrawClipQuad(m_pDevice), S_OK);
        pEffect->EndPass();
        pEffect->End();
        m_pDevice->EndScene();
        const Picture picture = Read();
        // The order is that of kQuadrants, so result q can be compared with kQuadrants[q]
        // directly.
        return {picture.At(16, 16), picture.At(48, 16), picture.At(16, 48), picture.At(48, 48)};
    }
};

TEST_F(TextureLoad, TwoDimensionalFilesGiveTheirTexelsAndAFullMipChain)
{
    const struct
    {
        // The longer side decides nLevels: 16, 8, 4, 2, 1 makes 5 levels, for 16 x 4 as well as
        // for 16 x 16.
        const char* szName;
        bool bDxt1;
        UINT nWidth, nHeight;
        bool bChainInFile;
        UINT nLevels;
        D3DFORMAT format;  // of the texture made
    } cases[] = {
        {"A8R8G8B8 with its chain", false, 16, 16, true, 5, D3DFMT_A8R8G8B8},
        {"A8R8G8B8 without a chain", false, 16, 16, false, 5, D3DFMT_A8R8G8B8},
        {"DXT1 with its chain", true, 16, 16, true, 5, D3DFMT_DXT1},
        // The device cannot build compressed levels: the loader decompresses.
        {"DXT1 without a chain", true, 16, 16, false, 5, D3DFMT_A8R8G8B8},
        {"A8R8G8B8 wider than high", false, 16, 4, false, 5, D3DFMT_A8R8G8B8},
    };
    ID3DXEffect* pEffect = nullptr;
    ASSERT_EQ(D3DXCreateEffectFromText(m_pDevice, kLevelEffect, "level effect", &pEffect), S_OK);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.szName);
        DdsTestFile file;
        if (c.bDxt1)
            file.Compressed("DXT1");
        file.width = c.nWidth;
        file.height = c.nHeight;
        // The header's count also drives the loop that fills the payload, so the two agree. With a
        // count of 1 the file holds level 0 alone and the load has to make the other four.
        file.mipCount = c.bChainInFile ? c.nLevels : 1;
        for (UINT level = 0; level < file.mipCount; ++level)
        {
            const UINT w = Extent(c.nWidth, level), h = Extent(c.nHeight, level);
            AppendLevel(file.payload, c.bDxt1, w, h, [&](UINT x, UINT y) {
                // The lower half adds 2 and the right half adds 1, which gives the index into
                // kQuadrants. Later levels get one flat colour each, so a level built by filtering
                // cannot pass for one read from the file.
                return level == 0 ? kQuadrants[(y >= h / 2 ? 2 : 0) + (x >= w / 2 ? 1 : 0)] : kLevelColours[level];
            });
        }
        IDirect3DTexture9* pTexture = nullptr;
        // D3DX_DEFAULT as the level count asks for a complete chain even when the file carries a
        // single level.
        ASSERT_EQ(D3DXCreateTextureFromFileExW(m_pDevice, WriteFile("texture.dds", AsString(file.Bytes())).c_str(),
                                               D3DX_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT, 0, D3DFMT_UNKNOWN,
                                               D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0, nullptr, nullptr,
                                               &pTexture),
                  S_OK);
        // Fatal on a mismatch, because the loops below ask for levels up to c.nLevels.
        ASSERT_EQ(pTexture->GetLevelCount(), c.nLevels);
        for (UINT level = 0; level < c.nLevels; ++level)
        {
            D3DSURFACE_DESC desc;
            ASSERT_EQ(pTexture->GetLevelDesc(level, &desc), S_OK);
            EXPECT_EQ(desc.Format, c.format);
            EXPECT_EQ(desc.Width, Extent(c.nWidth, level));
            EXPECT_EQ(desc.Height, Extent(c.nHeight, level));
        }
        ASSERT_EQ(pEffect->SetTexture("g_Texture", pTexture), S_OK);
        for (UINT level = 0; level < c.nLevels; ++level)
        {
            SCOPED_TRACE(testing::Message() << "level " << level);
            const UINT w = Extent(c.nWidth, level), h = Extent(c.nHeight, level);
            const auto quadrants = DrawLevel(pEffect, level);
            for (int q = 0; q < 4; ++q)
            {
                // Filtering keeps the quadrants pure while their borders fall between texels, that
                // is down to 2 texels a side. For 16 x 4 that is levels 0 and 1; its 4 x 1 and 2 x
                // 1 levels mix rows and are not compared. At 1 x 1 each channel averages (255 + 0
                // + 0 + 255) / 4 = 127.5, about 0x80.
                if (level == 0 || (!c.bChainInFile && w >= 2 && h >= 2))
                    ExpectRgb(quadrants[q], kQuadrants[q]);
                else if (c.bChainInFile)
                    ExpectRgb(quadrants[q], kLevelColours[level]);
                else if (w == 1 && h == 1)
                    ExpectRgb(quadrants[q], 0xFF808080u, 3);  // the average of the four quadrants
            }
        }
        // Detached before the release, so the effect does not carry this texture into the next
        // case.
        ASSERT_EQ(pEffect->SetTexture("g_Texture", nullptr), S_OK);
        pTexture->Release();
    }
    pEffect->Release();
}

// Must match the FVF the cube test sets: a position of three floats, then one texture coordinate
// of three floats, 24 bytes in all.
struct DirectionVertex
{
    float x, y, z;
    float direction[3];
};

TEST_F(TextureLoad, CubeFacesComeOutInTheirDirectionsWithAFullChain)
{
    constexpr UINT kFace = 4;
    DdsTestFile file;
    file.width = file.height = kFace;
    file.CubeWithFaces(kAllCubeFaces);
    // +X has its left half (toward +z) red and its right half dark red; +Z its
    // top half (toward +y) magenta and its bottom half white.
    const D3DCOLOR faces[6] = {kRed, kGreen, kBlue, kYellow, kMagenta, kCyan};
    // A DDS cube stores its faces one after another as +X, -X, +Y, -Y, +Z, -Z, so the loop index
    // picks the direction.
    for (UINT face = 0; face < 6; ++face)
        AppendLevel(file.payload, false, kFace, kFace, [&](UINT x, UINT y) {
            if (face == 0 && x >= kFace / 2)
                return kDarkRed;
            if (face == 4 && y >= kFace / 2)
                return kWhite;
            return faces[face];
        });
    IDirect3DCubeTexture9* pCube = nullptr;
    ASSERT_EQ(D3DXCreateCubeTextureFromFileExW(m_pDevice, WriteFile("cube.dds", AsString(file.Bytes())).c_str(),
                                               D3DX_DEFAULT, 0, 0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED, D3DX_FILTER_LINEAR,
                                               D3DX_FILTER_LINEAR, 0, nullptr, nullptr, &pCube),
              S_OK);
    // Sides of 4, 2 and 1; the payload holds one level per face, so the load makes the other two.
    EXPECT_EQ(pCube->GetLevelCount(), 3u);

    // The split faces are sampled once in each half. On +X the horizontal coordinate is (1 - z) /
    // 2, so z = 0.5 gives 0.25, in the red half, and z = -0.5 gives 0.75, in the dark red one.
    // Texels on both sides of those points share a colour, so rounding cannot change the result.
    const struct
    {
        float direction[3];
        D3DCOLOR colour;
    } cases[] = {
        {{1, 0, 0.5f}, kRed},  {{1, 0, -0.5f}, kDarkRed}, {{-1, 0, 0}, kGreen},    {{0, 1, 0}, kBlue},
        {{0, -1, 0}, kYellow}, {{0, 0.5f, 1}, kMagenta},  {{0, -0.5f, 1}, kWhite}, {{0, 0, -1}, kCyan},
    };
    m_pDevice->SetTexture(0, pCube);
    // A coordinate set has two floats by default; the size flag makes set 0 three floats wide, as
    // a direction needs.
    m_pDevice->SetFVF(D3DFVF_XYZ | D3DFVF_TEX1 | D3DFVF_TEXCOORDSIZE3(0));
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "direction " << c.direction[0] << ", " << c.direction[1] << ", "
                                        << c.direction[2]);
        // The whole viewport looks along one direction.
        const float* d = c.direction;
        const DirectionVertex tl{-1, 1, 0.5f, {d[0], d[1], d[2]}}, tr{1, 1, 0.5f, {d[0], d[1], d[2]}},
            br{1, -1, 0.5f, {d[0], d[1], d[2]}}, bl{-1, -1, 0.5f, {d[0], d[1], d[2]}};
        // Both triangles run clockwise on screen, the winding that Direct3D's default culling
        // keeps.
        const DirectionVertex quad[6] = {tl, tr, br, tl, br, bl};
        ClearTo(0xFF404040u);
        m_pDevice->BeginScene();
        EXPECT_EQ(m_pDevice->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, quad, sizeof(DirectionVertex)), S_OK);
        m_pDevice->EndScene();
        ExpectRgb(Pixel(kSize / 2, kSize / 2), c.colour);
    }
    m_pDevice->SetTexture(0, nullptr);
    pCube->Release();
}

}  // namespace
