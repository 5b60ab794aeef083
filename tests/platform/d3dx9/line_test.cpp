// ID3DXLine on the device: a polyline carried through a matrix lands on the
// pixels it passes, in its colour, and the device's vertex input and shader
// program are as they were afterwards.
#include "gl_device_fixture.h"
#include "platform/d3dx9/d3dx9.h"

namespace {

constexpr D3DCOLOR kClear = 0xFF000000u;
constexpr D3DCOLOR kLineColour = 0xFF20C0FFu;

// Half size, then moved by (0.1, -0.1): world (x, y) lands on clip
// (0.5 x + 0.1, 0.5 y - 0.1); depth 0.5.
const D3DXMATRIX kTransform(0.5f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 1, 0, 0.1f, -0.1f, 0.5f, 1);

// A horizontal run along the centres of row 16, then down the centres of
// column 44 of the 64 x 64 back buffer.
const D3DXVECTOR3 kPoints[3] = {D3DXVECTOR3(-1.0f, 1.16875f, 0), D3DXVECTOR3(0.58125f, 1.16875f, 0),
                                D3DXVECTOR3(0.58125f, -1.0f, 0)};

class Line : public GLDeviceTest
{
protected:
    void SetUp() override
    {
        GLDeviceTest::SetUp();
        ASSERT_EQ(D3DXCreateLine(m_pDevice, &m_pLine), S_OK);
    }

    void TearDown() override
    {
        if (m_pLine)
            m_pLine->Release();
        GLDeviceTest::TearDown();
    }

    void DrawPolyline()
    {
        ClearTo(kClear);
        m_pDevice->BeginScene();
        EXPECT_EQ(m_pLine->DrawTransform(kPoints, 3, &kTransform, kLineColour), S_OK);
        m_pDevice->EndScene();
    }

    ID3DXLine* m_pLine = nullptr;
};

TEST_F(Line, APolylineThroughAMatrixLightsThePixelsItPasses)
{
    DrawPolyline();
    const Picture picture = Read();
    for (UINT x : {20u, 26u, 32u, 40u})
        ExpectRgb(picture.At(x, 16), kLineColour);
    for (UINT y : {24u, 32u, 40u, 46u})
        ExpectRgb(picture.At(44, y), kLineColour);
    // Next to the line, past its corner and inside its bend: nothing.
    const struct
    {
        UINT x, y;
    } unlit[] = {{20, 15}, {20, 17}, {50, 16}, {20, 40}, {43, 32}, {45, 32}};
    for (const auto& p : unlit)
        ExpectRgb(picture.At(p.x, p.y), kClear);
    // One pixel wide: row 16 and column 44 hold all of it.
    const size_t nLit = picture.CountNot(kClear);
    EXPECT_GE(nLit, 55u);
    EXPECT_LE(nLit, 68u);

    // Fewer than two points draw nothing.
    ClearTo(kClear);
    m_pDevice->BeginScene();
    EXPECT_EQ(m_pLine->DrawTransform(kPoints, 1, &kTransform, kLineColour), S_OK);
    m_pDevice->EndScene();
    EXPECT_EQ(Read().CountNot(kClear), 0u);
}

TEST_F(Line, TheLineLeavesTheProgramAndTheVertexInputAsItFoundThem)
{
    const D3DVERTEXELEMENT9 elements[] = {
        {0, 0, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0},
        D3DDECL_END(),
    };
    IDirect3DVertexDeclaration9* pDeclaration = nullptr;
    IDirect3DShaderProgram9* pProgram = nullptr;
    ASSERT_EQ(m_pDevice->CreateVertexDeclaration(elements, &pDeclaration), S_OK);
    ASSERT_EQ(m_pDevice->CreateShaderProgram("caller's program",
                                             "layout(location = D3D9_POSITION0) in vec3 p;\n"
                                             "void main() { gl_Position = vec4(p, 1.0); }",
                                             "out vec4 c; void main() { c = vec4(1.0); }", &pProgram),
              S_OK);
    const struct
    {
        const char* szState;
        IDirect3DShaderProgram9* pProgram;
        IDirect3DVertexDeclaration9* pDeclaration;
        DWORD dwFVF;
    } cases[] = {
        {"a program and a declaration", pProgram, pDeclaration, 0},
        {"the fixed function with an FVF", nullptr, nullptr, D3DFVF_XYZ | D3DFVF_DIFFUSE},
        {"nothing set, as on a new device", nullptr, nullptr, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.szState);
        m_pDevice->SetVertexDeclaration(nullptr);
        m_pDevice->SetShaderProgram(c.pProgram);
        if (c.pDeclaration)
            m_pDevice->SetVertexDeclaration(c.pDeclaration);
        if (c.dwFVF)
            m_pDevice->SetFVF(c.dwFVF);

        DrawPolyline();
        ExpectRgb(Pixel(20, 16), kLineColour);

        IDirect3DShaderProgram9* pProgramAfter = nullptr;
        IDirect3DVertexDeclaration9* pDeclarationAfter = nullptr;
        DWORD dwFVFAfter = 0xDEAD;
        m_pDevice->GetShaderProgram(&pProgramAfter);
        m_pDevice->GetVertexDeclaration(&pDeclarationAfter);
        m_pDevice->GetFVF(&dwFVFAfter);
        EXPECT_EQ(pProgramAfter, c.pProgram);
        EXPECT_EQ(pDeclarationAfter, c.pDeclaration);
        EXPECT_EQ(dwFVFAfter, c.dwFVF);
        if (pProgramAfter)
            pProgramAfter->Release();
        if (pDeclarationAfter)
            pDeclarationAfter->Release();
    }
    m_pDevice->SetShaderProgram(nullptr);
    m_pDevice->SetVertexDeclaration(nullptr);
    pProgram->Release();
    pDeclaration->Release();
}

}  // namespace
