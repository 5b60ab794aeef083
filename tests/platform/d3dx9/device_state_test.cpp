// The sprite and the font leave the device as they found it.
#include "gl_device_fixture.h"

#include <functional>
#include <utility>

namespace {

const char* const kVertexShader = R"(
layout(location = D3D9_POSITION0) in vec3 inPosition;
void main() { gl_Position = vec4(inPosition, 1.0); }
)";
const char* const kFragmentShader = R"(
out vec4 outColor;
void main() { outColor = vec4(1.0); }
)";

// States the drawing must change, each set to a value it would not choose.
const std::pair<D3DRENDERSTATETYPE, DWORD> kUnusualStates[] = {
    {D3DRS_ZENABLE, D3DZB_TRUE},         {D3DRS_ALPHABLENDENABLE, FALSE},        {D3DRS_SRCBLEND, D3DBLEND_ONE},
    {D3DRS_DESTBLEND, D3DBLEND_ZERO},    {D3DRS_CULLMODE, D3DCULL_CW},           {D3DRS_BLENDOP, D3DBLENDOP_MAX},
    {D3DRS_FILLMODE, D3DFILL_WIREFRAME}, {D3DRS_SEPARATEALPHABLENDENABLE, TRUE},
};

// Adds nothing to the base fixture; it only gives the test a suite name of its own.
class DeviceState : public TextDeviceTest
{
};

}  // namespace

TEST_F(DeviceState, SpriteAndFontRestoreWhatTheyChange)
{
    ID3DXFont* pFont = CreateArial();
    ASSERT_NE(pFont, nullptr);
    ID3DXSprite* pSprite = nullptr;
    ASSERT_EQ(D3DXCreateSprite(m_pDevice, &pSprite), S_OK);
    IDirect3DShaderProgram9* pProgram = nullptr;
    // Nothing here draws with this program directly. It is bound so that the check after each
    // drawing has a known pointer to find.
    ASSERT_EQ(m_pDevice->CreateShaderProgram("state probe", kVertexShader, kFragmentShader, &pProgram), S_OK);

    const RECT size = {0, 0, 8, 8};
    // An ASSERT inside a lambda leaves only that lambda, so the state checks below still run after
    // a failed drawing.
    const std::pair<const char*, std::function<void()>> drawers[] = {
        {"sprite",
         [&] {
             ASSERT_EQ(pSprite->Begin(D3DXSPRITE_ALPHABLEND | D3DXSPRITE_SORT_TEXTURE), S_OK);
             ASSERT_EQ(pSprite->Draw(nullptr, &size, nullptr, nullptr, 0xFFFFFFFFu), S_OK);
             ASSERT_EQ(pSprite->End(), S_OK);
         }},
        {"font through its own sprite",
         [&] {
             RECT rect = {2, 2, 2, 2};
             // The rectangle is empty, so DT_NOCLIP is what lets the glyphs appear. The value
             // returned is the height of the text, and -1 means the string ends at its null.
             ASSERT_EQ(pFont->DrawTextW(nullptr, L"Hg", -1, &rect, DT_NOCLIP, 0xFFFFFFFFu), 15);
         }},
        {"font through a shared sprite",
         [&] {
             RECT rect = {2, 2, 2, 2};
             // The states are compared only after End, so the font and the sprite are judged
             // together here.
             ASSERT_EQ(pSprite->Begin(D3DXSPRITE_ALPHABLEND), S_OK);
             ASSERT_EQ(pFont->DrawTextW(pSprite, L"Hg", -1, &rect, DT_NOCLIP, 0xFFFFFFFFu), 15);
             ASSERT_EQ(pSprite->End(), S_OK);
         }},
    };
    for (const auto& [pName, draw] : drawers)
    {
        SCOPED_TRACE(pName);
        // Set again for every drawer, so that a state one of them leaks cannot fail the next.
        for (const auto& [state, value] : kUnusualStates)
            m_pDevice->SetRenderState(state, value);
        m_pDevice->SetShaderProgram(pProgram);
        m_pDevice->SetFVF(D3DFVF_XYZ);
        draw();
        for (const auto& [state, value] : kUnusualStates)
        {
            DWORD dwNow = 0;
            m_pDevice->GetRenderState(state, &dwNow);
            EXPECT_EQ(dwNow, value) << "render state " << state;
        }
        IDirect3DShaderProgram9* pNow = nullptr;
        m_pDevice->GetShaderProgram(&pNow);
        EXPECT_EQ(pNow, pProgram);
        // GetShaderProgram hands out a reference of its own, which has to be given back each
        // round.
        if (pNow)
            pNow->Release();
        DWORD dwFVF = 0;
        m_pDevice->GetFVF(&dwFVF);
        EXPECT_EQ(dwFVF, D3DFVF_XYZ);
    }
    // Unbound first, so that the program is no longer current when the test gives up its
    // reference.
    m_pDevice->SetShaderProgram(nullptr);
    pProgram->Release();
    pSprite->Release();
    pFont->Release();
}
