// Effects of our format on the device: techniques and passes draw what their
// shaders say, parameter values reach the shaders, bad names and sizes are
// refused.
#include "effect_test_files.h"
#include "gl_device_fixture.h"
#include "platform/d3dx9/d3dx9.h"

#include <functional>

namespace {

// PS_Everything multiplies tint, scale, colour and texel, so a change to any one of them shows in
// the pixel. PS_Orange and VS_Clip read no parameter at all, which makes the technique Fixed a
// control for the parameterised ones.
const char* const kTestEffect = R"(// An effect for the tests: fixed and parameterised colours.
float4x4 g_mTransform;
float4 g_Colour;
float3 g_Tint;
float g_Scale;
texture g_Texture;

glsl vertex VS_Clip {{
layout(location = D3D9_POSITION0) in vec3 inPosition;
void main() { gl_Position = vec4(inPosition, 1.0); }
}}
glsl vertex VS_Transformed {{
layout(location = D3D9_POSITION0) in vec3 inPosition;
void main() { gl_Position = g_mTransform * vec4(inPosition, 1.0); }
}}
glsl fragment PS_Orange {{
out vec4 outColor;
void main() { outColor = vec4(1.0, 0.5, 0.0, 1.0); }
}}
glsl fragment PS_Colour {{
out vec4 outColor;
void main() { outColor = g_Colour; }
}}
glsl fragment PS_Everything {{
out vec4 outColor;
void main() { outColor = vec4(g_Tint * g_Scale, 1.0) * g_Colour * texture(g_Texture, vec2(0.5)); }
}}

technique Fixed { pass P0 { vertex = VS_Clip; fragment = PS_Orange; } }
technique Parameterised { pass P0 { vertex = VS_Transformed; fragment = PS_Colour; } }
technique Everything { pass P0 { vertex = VS_Transformed; fragment = PS_Everything; } }
technique TwoPasses
{
    pass First { vertex = VS_Clip; fragment = PS_Orange; }
    pass Second { vertex = VS_Transformed; fragment = PS_Colour; }
}
)";

constexpr D3DCOLOR kClear = 0xFF202020u;
// The shader's 0.5 is stored as 0x80, because 0.5 x 255 = 127.5 rounds up to 128.
constexpr D3DCOLOR kOrange = 0xFFFF8000u;
// Pixels inside the lower-left triangle, and inside the same triangle carried
// by kToUpperRight into the upper-right quadrant.
constexpr UINT kLowerLeft[2] = {8, 56};
constexpr UINT kUpperRight[2] = {36, 28};

// Half size, moved by (0.5, 0.5): the translation sits in the last row.
const D3DXMATRIX kToUpperRight(0.5f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 1, 0, 0.5f, 0.5f, 0, 1);

// The lower-left half of the viewport, clockwise on screen.
HRESULT DrawTriangle(IDirect3DDevice9* pDevice)
{
    // Under kToUpperRight the corners (-1, -1), (-1, 1) and (1, -1) land on (0, 0), (0, 1) and (1,
    // 0), clear of the original triangle, so a pixel tells which transform was used.
    const float vertices[3][3] = {{-1, -1, 0.5f}, {-1, 1, 0.5f}, {1, -1, 0.5f}};
    pDevice->SetFVF(D3DFVF_XYZ);
    // The stride is the size of one row, three floats or 12 bytes, and must agree with the
    // position-only vertex format set above.
    return pDevice->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, vertices, sizeof(vertices[0]));
}

// Loads kTestEffect before every test and owns the one reference to it.
class Effect : public GLDeviceTest
{
protected:
    void SetUp() override
    {
        GLDeviceTest::SetUp();
        ASSERT_EQ(D3DXCreateEffectFromFileW(m_pDevice, WriteFile("test.fx", kTestEffect).c_str(), nullptr, nullptr,
                                            D3DXSHADER_NO_PRESHADER, nullptr, &m_pEffect, nullptr),
                  S_OK);
        D3DXMATRIX identity;
        D3DXMatrixIdentity(&identity);
        // With the identity and white as starting values, a test that leaves these two alone gets
        // the triangle at its original place in an unchanged colour.
        m_pEffect->SetMatrix("g_mTransform", &identity);
        const D3DXVECTOR4 white(1, 1, 1, 1);
        m_pEffect->SetVector("g_Colour", &white);
    }

    void TearDown() override
    {
        // GoogleTest also runs TearDown after a failed assertion in SetUp, so the pointer may
        // still be null. The effect goes before the base class takes down the device it was made
        // on.
        if (m_pEffect)
            m_pEffect->Release();
        GLDeviceTest::TearDown();
    }

    // Draws the triangle once with every pass of the technique.
    void DrawWith(const char* szTechnique)
    {
        ClearTo(kClear);
        // A failed assertion here leaves only this helper, and the caller goes on to its pixel
        // checks.
        ASSERT_EQ(m_pEffect->SetTechnique(szTechnique), S_OK);
        m_pDevice->BeginScene();
        UINT nPasses = 0;
        ASSERT_EQ(m_pEffect->Begin(&nPasses, 0), S_OK);
        for (UINT pass = 0; pass < nPasses; ++pass)
        {
            ASSERT_EQ(m_pEffect->BeginPass(pass), S_OK);
            EXPECT_EQ(DrawTriangle(m_pDevice), S_OK);
            m_pEffect->EndPass();
        }
        m_pEffect->End();
        m_pDevice->EndScene();
    }

    Rgba At(const UINT* pPoint) const { return Pixel(pPoint[0], pPoint[1]); }

    ID3DXEffect* m_pEffect = nullptr;
};

TEST_F(Effect, EachTechniqueDrawsTheTriangleWhereAndInTheColourItsShadersSay)
{
    // 0.25 x 255 = 63.75 is stored as 64, the 0x40 in the expected 0xFF0040FF.
    const D3DXVECTOR4 blue(0.0f, 0.25f, 1.0f, 1.0f);
    // The translation sits in the last row of the D3DX matrix, while the shader multiplies with
    // the matrix on the left. The triangle moves only if that row arrives as the last GLSL column.
    ASSERT_EQ(m_pEffect->SetMatrix("g_mTransform", &kToUpperRight), S_OK);
    ASSERT_EQ(m_pEffect->SetVector("g_Colour", &blue), S_OK);
    const struct
    {
        const char* szTechnique;
        const UINT* pInside;
        const UINT* pOutside;
        D3DCOLOR colour;
    } cases[] = {
        {"Fixed", kLowerLeft, kUpperRight, kOrange},
        {"Parameterised", kUpperRight, kLowerLeft, 0xFF0040FFu},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.szTechnique);
        DrawWith(c.szTechnique);
        ExpectRgb(At(c.pInside), c.colour);
        // The pixel where the other technique draws must keep the clear colour, so a triangle
        // drawn in the wrong place fails as well.
        ExpectRgb(At(c.pOutside), kClear);
    }
}

TEST_F(Effect, BeginReportsThePassCountAndEveryPassDrawsWithItsOwnProgram)
{
    const D3DXVECTOR4 green(0, 1, 0, 1);
    m_pEffect->SetMatrix("g_mTransform", &kToUpperRight);
    m_pEffect->SetVector("g_Colour", &green);

    // The effect puts back the program that was set before Begin.
    IDirect3DShaderProgram9* pBefore = nullptr;
    ASSERT_EQ(m_pDevice->CreateShaderProgram("before", "void main() { gl_Position = vec4(0.0); }",
                                             "out vec4 c; void main() { c = vec4(1.0); }", &pBefore),
              S_OK);
    m_pDevice->SetShaderProgram(pBefore);

    ASSERT_EQ(m_pEffect->SetTechnique("TwoPasses"), S_OK);
    UINT nPasses = 0;
    ClearTo(kClear);
    m_pDevice->BeginScene();
    ASSERT_EQ(m_pEffect->Begin(&nPasses, 0), S_OK);
    EXPECT_EQ(nPasses, 2u);
    for (UINT pass = 0; pass < nPasses; ++pass)
    {
        ASSERT_EQ(m_pEffect->BeginPass(pass), S_OK);
        DrawTriangle(m_pDevice);
        EXPECT_EQ(m_pEffect->EndPass(), S_OK);
    }
    // Still between Begin and End, so the call can be refused only for its index: the two passes
    // are 0 and 1.
    EXPECT_EQ(m_pEffect->BeginPass(2), D3DERR_INVALIDCALL);
    EXPECT_EQ(m_pEffect->End(), S_OK);
    m_pDevice->EndScene();
    // The passes draw on different parts of the target, so both results can be read after the last
    // one.
    ExpectRgb(At(kLowerLeft), kOrange);
    ExpectRgb(At(kUpperRight), 0xFF00FF00u);

    IDirect3DShaderProgram9* pAfter = nullptr;
    // Adds a reference to the program it returns, which is released below.
    m_pDevice->GetShaderProgram(&pAfter);
    EXPECT_EQ(pAfter, pBefore);
    if (pAfter)
        pAfter->Release();
    m_pDevice->SetShaderProgram(nullptr);
    pBefore->Release();

    // A technique of one pass reports one.
    ASSERT_EQ(m_pEffect->SetTechnique("Fixed"), S_OK);
    ASSERT_EQ(m_pEffect->Begin(&nPasses, 0), S_OK);
    // The variable still held 2 from the other technique, so a Begin that did not write the count
    // would be seen.
    EXPECT_EQ(nPasses, 1u);
    m_pEffect->End();
}

// A 1 x 1 texture of one colour.
IDirect3DTexture9* SolidTexture(IDirect3DDevice9* pDevice, D3DCOLOR colour)
{
    // The caller owns the reference returned.
    IDirect3DTexture9* pTexture = nullptr;
    EXPECT_EQ(pDevice->CreateTexture(1, 1, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &pTexture, nullptr), S_OK);
    D3DLOCKED_RECT locked;
    // Locks the only level. With a single texel, the row pitch plays no part in the write that
    // follows.
    pTexture->LockRect(0, &locked, nullptr, 0);
    *static_cast<D3DCOLOR*>(locked.pBits) = colour;
    pTexture->UnlockRect(0);
    return pTexture;
}

TEST_F(Effect, EverySetterReachesTheShaderAtCommitChanges)
{
    // Taken once the effect exists and before the textures do, so only the textures can change the
    // difference checked at the end.
    const UINT nEffectObjects = D3D9GLLiveObjectCount(m_pDevice);
    IDirect3DTexture9* pWhite = SolidTexture(m_pDevice, 0xFFFFFFFFu);
    IDirect3DTexture9* pGreen = SolidTexture(m_pDevice, 0xFF00FF00u);
    const float tint[3] = {1, 1, 1};
    m_pEffect->SetValue("g_Tint", tint, sizeof(tint));
    m_pEffect->SetFloat("g_Scale", 1.0f);
    m_pEffect->SetTexture("g_Texture", pWhite);

    // Each step changes one value inside the pass and draws again: the colour
    // (tint x scale x colour x texel) shows that the value arrived.
    const struct
    {
        // The steps build on each other and cannot be reordered. White times (0.5, 1, 1) gives
        // 80FFFF; the vector (1, 0.5, 1) replaces that colour and gives FF80FF; the tint halves
        // blue to FF8080; the scale halves all three to 804040; and the green texel leaves 004000.
        // The matrix then moves the triangle without changing its colour.
        const char* szStep;
        std::function<HRESULT(ID3DXEffect*)> set;
        const UINT* pPoint;
        D3DCOLOR colour;
    } steps[] = {
        {"values set before Begin", [](ID3DXEffect*) { return S_OK; }, kLowerLeft, 0xFFFFFFFFu},
        {"SetValue of a float4",
         [](ID3DXEffect* p) {
             const float colour[4] = {0.5f, 1, 1, 1};
             return p->SetValue("g_Colour", colour, sizeof(colour));
         },
         kLowerLeft, 0xFF80FFFFu},
        {"SetVector",
         [](ID3DXEffect* p) {
             const D3DXVECTOR4 colour(1, 0.5f, 1, 1);
             return p->SetVector("g_Colour", &colour);
         },
         kLowerLeft, 0xFFFF80FFu},
        {"SetValue of a float3",
         [](ID3DXEffect* p) {
             const float tint[3] = {1, 1, 0.5f};
             return p->SetValue("g_Tint", tint, sizeof(tint));
         },
         kLowerLeft, 0xFFFF8080u},
        {"SetFloat", [](ID3DXEffect* p) { return p->SetFloat("g_Scale", 0.5f); }, kLowerLeft, 0xFF804040u},
        {"SetTexture", [&](ID3DXEffect* p) { return p->SetTexture("g_Texture", pGreen); }, kLowerLeft, 0xFF004000u},
        {"SetMatrix", [](ID3DXEffect* p) { return p->SetMatrix("g_mTransform", &kToUpperRight); }, kUpperRight,
         0xFF004000u},
    };
    // Cleared only once: the steps before the last draw over the same pixels and never touch the
    // upper right point, so its colour can come only from the moved triangle.
    ClearTo(kClear);
    ASSERT_EQ(m_pEffect->SetTechnique("Everything"), S_OK);
    m_pDevice->BeginScene();
    UINT nPasses = 0;
    m_pEffect->Begin(&nPasses, 0);
    m_pEffect->BeginPass(0);
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.szStep);
        EXPECT_EQ(step.set(m_pEffect), S_OK);
        // The pass is already open, so this call is what carries the new value to the program
        // before the next draw.
        EXPECT_EQ(m_pEffect->CommitChanges(), S_OK);
        EXPECT_EQ(DrawTriangle(m_pDevice), S_OK);
        ExpectRgb(At(step.pPoint), step.colour);
    }
    m_pEffect->EndPass();
    m_pEffect->End();
    m_pDevice->EndScene();
    // The effect holds its texture until it is replaced or the effect goes.
    pWhite->Release();
    // The test now owns neither texture, and what is still alive is held by the effect.
    pGreen->Release();
    EXPECT_EQ(D3D9GLLiveObjectCount(m_pDevice), nEffectObjects + 1) << "the green texture stays, the white one goes";
}

TEST_F(Effect, UnknownNamesAndWrongSizesAreInvalidCallsAndChangeNothing)
{
    const D3DXVECTOR4 blue(0, 0, 1, 1);
    // Red, unlike the blue set below, so a refused call that still wrote these values into
    // g_Colour would show in the pixel.
    const float four[4] = {1, 0, 0, 1};
    const D3DXMATRIX matrix(kToUpperRight);
    // Sizes must match exactly: g_Colour takes 16 bytes, so both 12 and 64 are refused, and g_Tint
    // takes 12, so 16 is refused. A null texture does not excuse a wrong type or an unknown name.
    const std::function<HRESULT(ID3DXEffect*)> calls[] = {
        [&](ID3DXEffect* p) { return p->SetValue("g_Missing", four, sizeof(four)); },
        [&](ID3DXEffect* p) { return p->SetValue(nullptr, four, sizeof(four)); },
        [&](ID3DXEffect* p) { return p->SetValue("g_Colour", four, 12); },
        [&](ID3DXEffect* p) { return p->SetValue("g_Colour", four, 64); },
        [&](ID3DXEffect* p) { return p->SetValue("g_Colour", nullptr, 16); },
        [&](ID3DXEffect* p) { return p->SetValue("g_Tint", four, sizeof(four)); },
        [&](ID3DXEffect* p) { return p->SetFloat("g_Colour", 0.0f); },
        [&](ID3DXEffect* p) { return p->SetMatrix("g_Colour", &matrix); },
        [&](ID3DXEffect* p) { return p->SetVector("g_Scale", &blue); },
        [&](ID3DXEffect* p) { return p->SetVector("g_mTransform", &blue); },
        [&](ID3DXEffect* p) { return p->SetTexture("g_Colour", nullptr); },
        [&](ID3DXEffect* p) { return p->SetTexture("g_Missing", nullptr); },
        [&](ID3DXEffect* p) { return p->SetFloat("g_colour", 0.0f); },  // names are case-sensitive
        [&](ID3DXEffect* p) { return p->SetTechnique("Missing"); },
        [&](ID3DXEffect* p) { return p->SetTechnique(nullptr); },
    };
    ASSERT_EQ(m_pEffect->SetVector("g_Colour", &blue), S_OK);
    for (size_t i = 0; i < std::size(calls); ++i)
        EXPECT_EQ(calls[i](m_pEffect), D3DERR_INVALIDCALL) << "call " << i;
    // The refused values never arrived: the parameterised triangle is still blue
    // and untransformed, drawn with the technique chosen last.
    DrawWith("Parameterised");
    ExpectRgb(At(kLowerLeft), 0xFF0000FFu);
}

// Derives from the device fixture and not from Effect, so each test creates the only effects it
// works with.
class SharedProgramEffect : public GLDeviceTest
{
protected:
    // The device objects (programs) the effect made, and the effect in *ppEffect.
    UINT Create(const std::string& text, ID3DXEffect** ppEffect)
    {
        // The difference counts what creating the effect added to the device. The effect itself is
        // not among it: 256 passes on one pair of blocks give exactly 1.
        const UINT nBefore = D3D9GLLiveObjectCount(m_pDevice);
        EXPECT_EQ(D3DXCreateEffectFromText(m_pDevice, text, "generated.fx", ppEffect), S_OK);
        return D3D9GLLiveObjectCount(m_pDevice) - nBefore;
    }

    // The colour the pass draws the triangle in after g_Colour is set to `colour`.
    Rgba DrawPass(ID3DXEffect* pEffect, const char* szTechnique, UINT nPass, const D3DXVECTOR4* pColour)
    {
        ClearTo(kClear);
        EXPECT_EQ(pEffect->SetTechnique(szTechnique), S_OK);
        // Null leaves the parameter as an earlier call set it, which is how the tests check that
        // values outlast a pass and a change of technique.
        if (pColour)
        {
            EXPECT_EQ(pEffect->SetVector("g_Colour", pColour), S_OK);
        }
        m_pDevice->BeginScene();
        UINT nPasses = 0;
        pEffect->Begin(&nPasses, 0);
        // The pass number must be below the count Begin reported.
        EXPECT_EQ(pEffect->BeginPass(nPass), S_OK);
        DrawTriangle(m_pDevice);
        pEffect->EndPass();
        pEffect->End();
        m_pDevice->EndScene();
        return Pixel(kLowerLeft[0], kLowerLeft[1]);
    }
};

TEST_F(SharedProgramEffect, PassesNamingTheSameBlocksMakeOneProgram)
{
    const D3DXVECTOR4 red(1, 0, 0, 1), green(0, 1, 0, 1);
    ID3DXEffect* pEffect = nullptr;
    EXPECT_EQ(Create(EffectOfTechniques(64, 4), &pEffect), 1u) << "256 passes of one pair of blocks";
    ASSERT_NE(pEffect, nullptr);
    UINT nPasses = 0;
    ASSERT_EQ(pEffect->SetTechnique("T63"), S_OK);
    pEffect->Begin(&nPasses, 0);
    pEffect->End();
    EXPECT_EQ(nPasses, 4u);
    // Every pass draws with the one program and the values set last.
    ExpectRgb(DrawPass(pEffect, "T0", 0, &red), 0xFFFF0000u);
    // No colour is given, so red has to carry over from the draw with T0.
    ExpectRgb(DrawPass(pEffect, "T63", 3, nullptr), 0xFFFF0000u);
    ExpectRgb(DrawPass(pEffect, "T63", 3, &green), 0xFF00FF00u);
    ExpectRgb(DrawPass(pEffect, "T0", 1, nullptr), 0xFF00FF00u);
    pEffect->Release();

    // The pointer is reused, so the first effect had to be released before this call.
    EXPECT_EQ(Create(EffectOfPrograms(3), &pEffect), 3u) << "three pairs of blocks";
    pEffect->Release();
}

// A value set while one program draws reaches the others when they draw next.
TEST_F(SharedProgramEffect, EveryProgramGetsTheValuesSetSinceItLastDrew)
{
    const D3DXVECTOR4 red(1, 0, 0, 1), green(0, 1, 0, 1), blue(0, 0, 1, 1);
    ID3DXEffect* pEffect = nullptr;
    ASSERT_EQ(Create(EffectOfPrograms(2), &pEffect), 2u);
    ExpectRgb(DrawPass(pEffect, "T", 0, &red), 0xFFFF0000u);
    ExpectRgb(DrawPass(pEffect, "T", 1, &green), 0xFF00FF00u);
    // Program 0 last drew in red, and green was set while program 1 was in use. A program that was
    // refreshed only when a value changed during its own pass would still draw red here.
    ExpectRgb(DrawPass(pEffect, "T", 0, nullptr), 0xFF00FF00u);
    ExpectRgb(DrawPass(pEffect, "T", 0, &blue), 0xFF0000FFu);
    // The same the other way round: program 1 last drew in green and must now pick up the blue set
    // for program 0.
    ExpectRgb(DrawPass(pEffect, "T", 1, nullptr), 0xFF0000FFu);
    pEffect->Release();
}

}  // namespace
